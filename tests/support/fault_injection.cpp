#include "tests/support/fault_injection.h"

#include <cstdlib>

namespace testsupport {

std::string Describe(const HostFault& f) {
  std::string text = "call=" + f.call + ",after=" + std::to_string(f.after) + ",errno=" + f.error;
  if (!f.path.empty()) text += ",path=" + f.path;
  if (f.times >= 0) text += ",times=" + std::to_string(f.times);
  if (f.dir) text += ",dir=1";
  return text;
}

std::vector<std::string> FaultEnvironment(const std::vector<HostFault>& faults) {
  std::string fault_list;
  for (const auto& f : faults) fault_list += (fault_list.empty() ? "" : ";") + Describe(f);
  std::string asan = "verify_asan_link_order=0";
  if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
  return {std::string("LD_PRELOAD=") + BBS_FAULT_SHIM, "BBS_FAULT=" + fault_list, "ASAN_OPTIONS=" + asan};
}

}  // namespace testsupport
