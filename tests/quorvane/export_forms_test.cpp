// The three text forms of the exports against a model that converts one
// byte at a time (the glyph or the caret form, then the form's escapes), on
// every code alone, at every place of the blocks plain text is copied in,
// and on runs that mix them: the table-driven conversion must give the same
// bytes, and no code more than the room a writer makes for it.
#include <gtest/gtest.h>

#include <string>

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "quorvane/core/export_text.h"

namespace {

std::string JsonEscaped(const std::string& ascii) {
  std::string out;
  for (const char c : ascii) out += c == '"' ? "\\\"" : c == '\\' ? "\\\\" : std::string(1, c);
  return out;
}

std::string HtmlEscaped(const std::string& ascii) {
  std::string out;
  for (const char c : ascii) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

struct Form {
  const char* name;
  void (*append)(std::string&, std::string_view);
  std::string (*escape)(const std::string&);  // applied to ASCII only: a glyph needs none
  std::size_t most_per_code;                  // the room a writer makes for each code
  friend void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }
};

std::string Model(const Form& form, const std::string& cp437) {
  std::string out;
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80) {
      common::AppendUtf8(out, common::Cp437Glyph(code));
    } else {
      const std::string shown =
          code < 0x20 || code == 0x7F ? common::EscapeControlBytes(std::string(1, c)) : std::string(1, c);
      out += form.escape(shown);
    }
  }
  return out;
}

class ExportForms : public ::testing::TestWithParam<Form> {};

TEST_P(ExportForms, EveryCodeAloneAndInRunsMatchesTheByteByByteModel) {
  const Form& form = GetParam();
  std::string all;
  for (int code = 0; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    std::string out = "x";  // appended to what is there
    form.append(out, one);
    EXPECT_EQ(out, "x" + Model(form, one)) << form.name << " code " << code;
    EXPECT_LE(out.size() - 1, form.most_per_code) << form.name << " code " << code;
    all += one;
  }
  const std::string mixed[] = {all, "plain text only", "", "\x1C\x1Cn\\\"<&>'" + all + "tail",
                               "Tom & Jerry's \x84\x94 \"best\" <b>\x1B[1m"};
  for (const std::string& text : mixed) {
    std::string out;
    form.append(out, text);
    EXPECT_EQ(out, Model(form, text)) << form.name;
  }
}

// Plain text goes 16 and 8 codes at a time and the rest one by one: every
// code at every place of texts around those lengths, among plain letters,
// so each block size sees it first, last and between, and in the tail.
TEST_P(ExportForms, EveryCodeAtEveryPlaceOfTheBlocksMatchesTheModel) {
  const Form& form = GetParam();
  for (const std::size_t length : {1, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 40, 47}) {
    for (std::size_t at = 0; at < length; ++at) {
      for (int code = 0; code < 256; ++code) {
        std::string text(length, 'a');
        text[at] = static_cast<char>(code);
        std::string out;
        form.append(out, text);
        ASSERT_EQ(out, Model(form, text)) << form.name << " code " << code << " at " << at << " of " << length;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportForms,
    ::testing::Values(Form{"utf8", quorvane::AppendSafeUtf8, [](const std::string& s) { return s; },
                           quorvane::kMostUtf8BytesPerCode},
                      Form{"json", quorvane::AppendJsonText, JsonEscaped, quorvane::kMostJsonBytesPerCode},
                      Form{"html", quorvane::AppendHtmlText, HtmlEscaped, quorvane::kMostHtmlBytesPerCode}));

}  // namespace
