// Drop files of our own in each form real BBS packages write, so that the
// quirks of those files are covered wherever the tests run: LF alone, CR LF
// mixed with LF, the 31-line form with a port without a colon, no line end
// after the last line, lines past the standard 52, empty phone lines, a
// local call, a file that ends before the user number.
#pragma once

#include <string>
#include <vector>

#include "fixtures/hobrin/installation.h"

namespace hobrin_forms {

struct DropFileForm {
  const char* what;
  hobrin_fixtures::DoorSys door;
  // What Hobrin reads from it.
  std::uint16_t connection;
  std::string name, city;
  std::int16_t a, b;
  std::string user_number;
};

inline std::vector<DropFileForm> DropFileForms() {
  using hobrin_fixtures::Caller;
  using hobrin_fixtures::StandardDoorSys;
  const Caller caller{"19200", "Frank Boyd", "Lsiefj", "805-493-8318", "43"};
  std::vector<DropFileForm> forms;
  auto add = [&](const char* what, hobrin_fixtures::DoorSys door, std::uint16_t connection = 19200,
                 std::int16_t a = 493, std::int16_t b = 8318, std::string user = "43", std::string name = "Frank Boyd",
                 std::string city = "Lsiefj") {
    forms.push_back({what, std::move(door), connection, std::move(name), std::move(city), a, b, std::move(user)});
  };

  hobrin_fixtures::DoorSys lf = StandardDoorSys(caller);
  lf.line_end = "\n";
  add("LF alone", lf);

  hobrin_fixtures::DoorSys mixed = StandardDoorSys(caller);
  mixed.line_ends = {"\r\n", "\n", "\n", "\r\n", "\n"};
  mixed.lines.insert(mixed.lines.end(), {"EXTRA 1", "EXTRA 2", "EXTRA 3"});  // past the standard 52
  add("CR LF mixed with LF, three lines past the 52", mixed);

  hobrin_fixtures::DoorSys short_form = hobrin_fixtures::ThirtyOneLineDoorSys(caller);
  short_form.line_end = "\n";
  add("the 31-line form, port without a colon", short_form);

  hobrin_fixtures::DoorSys no_final = StandardDoorSys(caller);
  no_final.line_end = "\n";
  no_final.final_line_end = false;
  add("LF, no line end after the last line", no_final);

  hobrin_fixtures::DoorSys no_phones = StandardDoorSys(caller);
  no_phones.line_end = "\n";
  no_phones.lines[11] = no_phones.lines[12] = "";
  add("empty phone lines", no_phones, 19200, 0, 0);

  hobrin_fixtures::DoorSys local = StandardDoorSys(caller);
  local.lines[0] = "COM0:";
  local.lines[1] = "0";
  add("a local call", local, 0);

  hobrin_fixtures::DoorSys cut = StandardDoorSys(caller);
  cut.lines.resize(20);
  add("a file that ends before the user number", cut, 19200, 493, 8318, "");
  return forms;
}

}  // namespace hobrin_forms
