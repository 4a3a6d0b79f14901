// The terminal input decoder: whatever bytes a person or a paste sends, it
// holds at most one sequence's bytes, only key and mouse events come out
// (never an end of input: that is the caller's to say), each event is paid
// for by input bytes, and input split into pieces that arrive together
// decodes exactly as the whole. Time from the input's first byte steps the
// clock between pieces, so lone Esc keys and given-up sequences are reached.
#include <string>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "tui/backend/input_decoder.h"

namespace {

using Time = tui::InputDecoder::Time;

struct Decoded {
  std::uint16_t kind;
  std::uint16_t code;
  std::uint8_t char_code;
  bool text;
  int x, y;
  bool operator==(const Decoded&) const = default;
};

void Drain(tui::InputDecoder& d, std::vector<Decoded>& out) {
  while (auto e = d.Take()) {
    fuzz::Check(e->kind == tui::kEvKeyDown || e->kind == tui::kEvMouseDown || e->kind == tui::kEvMouseUp,
                "the decoder gives keys and mouse buttons only");
    out.push_back({e->kind, e->key.code, e->key.char_code, e->key.text, e->mouse.where.x, e->mouse.where.y});
  }
}

void CheckHeld(const tui::InputDecoder& d) {
  fuzz::Check(d.HeldBytes() <= tui::InputDecoder::kMaxHeld, "at most one sequence's bytes are held");
  if (d.HeldBytes() > 0) fuzz::Check(d.Deadline().has_value(), "held bytes have a deadline");
}

// Feeds `bytes` in pieces whose lengths come from `pattern`, all at `now`.
std::vector<Decoded> Pieces(std::string_view bytes, std::uint8_t pattern, Time now) {
  tui::InputDecoder d;
  std::vector<Decoded> out;
  std::size_t at = 0, step = 0;
  while (at < bytes.size()) {
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1 + ((pattern >> (step++ % 6)) & 3));
    d.Feed(bytes.substr(at, n), now);
    CheckHeld(d);
    Drain(d, out);
    at += n;
  }
  d.Finish();
  fuzz::Check(d.HeldBytes() == 0 && !d.Deadline(), "Finish gives up what is held");
  Drain(d, out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t pattern = data[0];
  const std::uint8_t clock = data[1];
  const std::string_view bytes = fuzz::AsText(data + 2, size - 2);

  // Split at any places, no time passing: the same events as the whole.
  const Time start{1000};
  const std::vector<Decoded> whole = Pieces(bytes, 0, start);
  fuzz::Check(whole.size() <= bytes.size(), "every event is made of input bytes");
  fuzz::Check(Pieces(bytes, pattern, start) == whole, "pieces arriving together decode as the whole");

  // Byte by byte with time passing as the input says: waits shorter than
  // the Esc delay, and longer ones that give up what is held.
  tui::InputDecoder d;
  std::vector<Decoded> timed;
  Time now = start;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    d.Feed(bytes.substr(i, 1), now);
    CheckHeld(d);
    Drain(d, timed);
    const unsigned choice = (clock >> (i % 4 * 2)) & 3;
    now += choice == 0 ? Time{0} : choice == 1 ? Time{30} : choice == 2 ? Time{99} : Time{250};
    if (const auto deadline = d.Deadline(); deadline && *deadline <= now) {
      d.Tick(*deadline);
      fuzz::Check(d.HeldBytes() == 0 && !d.Deadline(), "a Tick at the deadline gives up what is held");
      Drain(d, timed);
    }
  }
  d.Finish();
  Drain(d, timed);
  fuzz::Check(timed.size() <= bytes.size(), "every event is made of input bytes");
  return 0;
}
