// Names built from file contents that hold a NUL byte: the host would see
// them cut short and open another file. They are path not found, and the
// plain line says where the name came from.
#include "hobrin_run.h"

namespace {

namespace fs = std::filesystem;

TEST_F(HobrinRun, AUserDirectoryHoldingANulByteIsPathNotFound) {
  hobrin_fixtures::Installation installation;
  Install(installation);
  // Cut at the NUL, "C:\BBS\" + "user.lst" would be a file of the BBS folder.
  fixtures::WriteFile(Host("C:\\BBS\\status.dat"),
                      hobrin_fixtures::StatusFileBytes(std::string("C:\\BBS\\\0USERS\\", 14)));
  fixtures::WriteFile(Host("C:\\BBS\\user.lst"), hobrin_fixtures::UserListBytes({{0, 0}, {10, 20}}));
  const std::string history = Read("C:\\FD\\inbound.his"), last_call = Read("C:\\FD\\lastcall.fd");

  const auto r = Logon("1994-03-07 09:05:03");
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  EXPECT_NE(r.out.find("Runtime error 003 at "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("the user directory in status.dat holds a NUL byte"), std::string::npos) << r.err;
  EXPECT_EQ(Read("C:\\FD\\inbound.his"), history);
  EXPECT_EQ(Read("C:\\FD\\lastcall.fd"), last_call);
}

TEST_F(HobrinRun, DirectorySettingsHoldingANulByteArePathNotFound) {
  struct Case {
    const char* what;
    void (*damage)(hobrin::SettingsBlock&);
    const char* source;
  };
  const Case cases[] = {
      {"bbs", [](hobrin::SettingsBlock& b) { b.BbsPath = std::string_view("C:\\BBS\\\0X\\", 10); },
       "the BBS directory setting"},
      {"fd", [](hobrin::SettingsBlock& b) { b.FdPath = std::string_view("C:\\FD\\\0X\\", 9); },
       "the FrontDoor directory setting"},
  };
  hobrin_fixtures::Installation installation;
  Install(installation);
  const std::string history = Read("C:\\FD\\inbound.his");
  for (const Case& c : cases) {
    hobrin::SettingsBlock block = hobrin_fixtures::ReadExecutableSettings(program);
    c.damage(block);
    hobrin_fixtures::StoreExecutableSettings(program, block);
    const auto r = Logon("1994-03-07 09:05:03");
    EXPECT_EQ(r.exit_code, 3) << c.what << r.out << r.err;
    EXPECT_NE(r.err.find(std::string(c.source) + " holds a NUL byte"), std::string::npos) << r.err;
    EXPECT_EQ(Read("C:\\FD\\inbound.his"), history) << c.what;
    hobrin_fixtures::StoreExecutableSettings(program, hobrin_fixtures::ReadExecutableSettings(
                                                          testsupport::BuiltProgram("hobrin")));
  }
}

}  // namespace
