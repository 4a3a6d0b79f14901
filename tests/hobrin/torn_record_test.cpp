// The end of inbound.his cut short: a record that hobrin itself was
// appending when the machine stopped (its note beside the history says so)
// is cut off by the next run, which says so; any other bytes are not its to
// cut, stop the run as before, and the check names them with the fix.
#include "hobrin/core/append_note.h"
#include "hobrin_run.h"

namespace {

using hobrin_fixtures::Installation;

constexpr const char* kHistory = "C:\\FD\\inbound.his";
constexpr const char* kNote = "C:\\FD\\hobrin.int";

struct TornCase {
  const char* what;
  bool note;                  // hobrin's note beside the history
  std::int64_t note_records;  // the history's whole records as the note tells them
  // The bytes after the whole records, from the noted record and another one.
  std::function<std::string(const std::string& noted, const std::string& other)> tail;
  bool mended;  // the run cuts the tail off and goes on
};

class TornRecord : public HobrinRun, public ::testing::WithParamInterface<TornCase> {
 protected:
  testsupport::ProgramResult Check() const { return RunAt("1994-03-07 10:00:00", {"--check", "1"}); }
};

std::string RecordBytes(const std::string& system) {
  hobrin_fixtures::MailCall call;
  call.system = system;
  return hobrin_fixtures::HistoryRecordBytes(hobrin_fixtures::MailCallRecord(call));
}

TEST_P(TornRecord, OnlyItsOwnPartIsCutOff) {
  const TornCase& c = GetParam();
  Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));  // two whole records
  Install(installation);
  const std::string noted = RecordBytes("Noted call"), other = RecordBytes("Another call");
  const std::string whole = Read(kHistory);
  const std::string tail = c.tail(noted, other);
  fixtures::WriteFile(Host(kHistory), whole + tail);
  if (c.note) {
    hobrin::AppendNote note;
    note.length = c.note_records * 102;
    std::copy(noted.begin(), noted.end(), note.record.begin());
    fixtures::WriteFile(Host(kNote), hobrin::AppendNoteText(note));
  }

  const auto check = Check();
  const std::string where = "C:\\FD\\inbound.his record 2";
  if (c.mended) {
    EXPECT_EQ(check.exit_code, 0) << check.out;
    EXPECT_NE(check.out.find("warning: " + where), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("the next logon or logoff cuts it off"), std::string::npos) << check.out;
  } else {
    EXPECT_EQ(check.exit_code, 1) << check.out;
    EXPECT_NE(check.out.find("error: " + where), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("truncate -s 204"), std::string::npos) << "the fix is named: " << check.out;
  }

  const auto logon = Logon("1994-03-07 10:00:00");
  if (c.mended) {
    ASSERT_EQ(logon.exit_code, 0) << logon.out << logon.err;
    EXPECT_NE(logon.err.find("hobrin: cut " + std::to_string(tail.size()) +
                             " bytes off the end of C:\\FD\\inbound.his: they were the start of record 2, which a "
                             "logon of this program was appending when the machine stopped (as C:\\FD\\hobrin.int "
                             "noted); the file holds its 2 whole records again"),
              std::string::npos)
        << logon.err;
    EXPECT_EQ(HistoryCount(), 3);
    EXPECT_EQ(Read(kHistory).substr(0, whole.size()), whole);
    EXPECT_EQ(HistoryAt(2).CallerName.view(), "JOHN SMITH (User #1)");
    EXPECT_EQ(Read(kNote), "") << "the note outlived the mend";
    const auto logoff = Logoff("1994-03-07 10:10:00");
    EXPECT_EQ(logoff.exit_code, 0) << logoff.out << logoff.err;
    EXPECT_EQ(HistoryAt(2).OnlineSeconds, 600);
  } else {
    EXPECT_EQ(logon.exit_code, 100) << logon.out << logon.err;
    EXPECT_NE(logon.err.find("the last record is cut short"), std::string::npos) << logon.err;
    EXPECT_EQ(Read(kHistory), whole + tail) << "bytes hobrin did not write were cut";
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tails, TornRecord,
    ::testing::Values(
        TornCase{"its_record_cut_at_a_page", true, 2,
                 [](const std::string& noted, const std::string&) { return noted.substr(0, 50); }, true},
        // A page the disk had not written yet reads as zeros.
        TornCase{"its_record_with_an_unwritten_page", true, 2,
                 [](const std::string& noted, const std::string&) {
                   return std::string(20, '\0') + noted.substr(20, 30);
                 }, true},
        TornCase{"its_first_byte_alone", true, 2,
                 [](const std::string& noted, const std::string&) { return noted.substr(0, 1); }, true},
        TornCase{"another_record_with_a_note_there", true, 2,
                 [](const std::string&, const std::string& other) { return other.substr(0, 50); }, false},
        TornCase{"its_record_but_past_the_noted_place", true, 1,
                 [](const std::string& noted, const std::string&) { return noted.substr(0, 50); }, false},
        TornCase{"its_record_without_a_note", false, 2,
                 [](const std::string& noted, const std::string&) { return noted.substr(0, 50); }, false}),
    [](const auto& p) { return std::string(p.param.what); });
// clang-format on

}  // namespace
