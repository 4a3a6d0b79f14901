// The list as one self-contained web page: styles inline, no script, nothing
// fetched from elsewhere; light and dark as the reader's colour scheme asks.
// Written as a stream while the areas are walked. The index of the areas
// can only be complete after the last one, so its rows wait in an unnamed
// temporary file and the index stands after the areas in the document; the
// style shows it first.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/staged_outputs.h"
#include "platform/text_file.h"
#include "quorvane/core/list_walk.h"

namespace quorvane {

class HtmlSink final : public ListSink {
 public:
  // Stages the host file `path` in `outputs`; throws platform::RunFailure.
  HtmlSink(platform::StagedOutputs& outputs, const std::string& path);
  HtmlSink(const HtmlSink&) = delete;
  HtmlSink& operator=(const HtmlSink&) = delete;

  void Begin(const RunMoment& moment) override;
  void HeaderLine(std::string_view line) override;
  void Area(const AreaListing& listing) override;
  void End(const ListTotals& totals, const TopTable& top) override;

 private:
  void StartBody();
  void PageHeader();
  void CopyIndexRows();
  void Spool(const std::string& row);

  platform::TextOutput out_;
  std::string text_;
  std::vector<std::string> header_;  // the header file's lines, until the page's head is written
  std::string moment_iso_, moment_shown_;
  int new_file_days_ = 0;
  bool body_started_ = false;
  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, CloseFile> index_;  // made by Begin; gone with the sink
};

// The page's style sheet, for the page and its tests.
std::string_view PageStyle();
// 1234567 as "1,234,567": long figures read at a glance.
std::string Grouped(std::int64_t n);
void AppendGrouped(std::string& out, std::int64_t n);

}  // namespace quorvane
