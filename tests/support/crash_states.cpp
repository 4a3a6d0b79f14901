/*
 * Replays recorded file operations on a model of a file system and collects the file trees a power
 * cut could leave along the way. CrashStates feeds the operations in order to a Model, which keeps
 * both what the program sees and what is synced, for file contents and for folder entries. After
 * each step Dimensions lists the unsynced changes with the ways they may land, and AddStates has
 * Build make trees from combinations of them, keeping those not seen before. The order matters,
 * since a sync covers just the changes made before it.
 */
#include "tests/support/crash_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "fixtures/support/file_bytes.h"

namespace fs = std::filesystem;

namespace testsupport {
namespace {

constexpr std::int64_t kPage = 4096;
// More combinations than this at one moment are tried one change at a time.
constexpr std::size_t kMostCombinations = 2048;

using Bytes = std::shared_ptr<const std::string>;
using Kind = FileOp::Kind;

std::string Unhex(const std::string& hex) {
  std::string out(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return out;
}

// Empty fields are kept, and there is at least one field even for an empty line. ReadOpRecord
// depends on both: it reads f[0] unchecked, and a write of no bytes still has its four fields.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// "a/b/c" gives "a/b". A file directly under the root gives the empty string, the same name
// CrashStates gives the root itself, so a sync of the root finds its entries.
std::string FolderOf(const std::string& rel) {
  const std::size_t slash = rel.rfind('/');
  return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// A write beyond the end leaves zero bytes in the gap: 2 bytes at offset 5 of a 3-byte file make
// it 7 long, with bytes 3 and 4 zero.
void WriteAt(std::string& content, std::int64_t offset, std::string_view bytes) {
  const auto end = static_cast<std::size_t>(offset) + bytes.size();
  if (content.size() < end) content.resize(end, '\0');
  content.replace(static_cast<std::size_t>(offset), bytes.size(), bytes);
}

void Apply(std::string& content, const FileOp& op) {
  if (op.kind == Kind::kWrite) {
    WriteAt(content, op.offset, op.data);
  } else if (op.kind == Kind::kTruncate) {
    content.resize(static_cast<std::size_t>(op.offset), '\0');
  }
}

// The pages of a write that reach the disk, by their index from the write's
// first page: every proper part of a short write, a few cuts of a long one.
std::vector<std::vector<std::int64_t>> TornLandings(const FileOp& op) {
  std::vector<std::vector<std::int64_t>> landings;
  if (op.kind != Kind::kWrite || op.data.empty()) return landings;
  const std::int64_t first = op.offset / kPage;
  const std::int64_t last = (op.offset + static_cast<std::int64_t>(op.data.size()) - 1) / kPage;
  const std::int64_t n = last - first + 1;
  if (n <= 1) return landings;
  if (n <= 4) {
    // The empty set and the full one are left out because Dimensions adds both itself. With n = 3
    // the masks 1 to 6 give the six proper subsets, so page 2 may land without page 0.
    for (std::int64_t mask = 1; mask < (std::int64_t{1} << n) - 1; ++mask) {
      std::vector<std::int64_t> pages;
      for (std::int64_t p = 0; p < n; ++p)
        if (mask & (std::int64_t{1} << p)) pages.push_back(p);
      landings.push_back(pages);
    }
    return landings;
  }
  // The number of subsets doubles with each page, so a longer write is only cut after some leading
  // pages: 10 pages are tried with the first 1, 5 and 9 landed.
  for (const std::int64_t cut : {std::int64_t{1}, n / 2, n - 1}) {
    std::vector<std::int64_t> pages;
    for (std::int64_t p = 0; p < cut; ++p) pages.push_back(p);
    landings.push_back(pages);
  }
  return landings;
}

void ApplyPages(std::string& content, const FileOp& op, const std::vector<std::int64_t>& pages) {
  const std::int64_t first = op.offset / kPage;
  const std::int64_t end = op.offset + static_cast<std::int64_t>(op.data.size());
  for (const std::int64_t p : pages) {
    // The first and last page may be covered in part, so each piece is clipped to the write. For
    // 200 bytes at offset 4000, page 0 takes bytes 4000 to 4095 and page 1 takes 4096 to 4199.
    const std::int64_t lo = std::max(op.offset, (first + p) * kPage);
    const std::int64_t hi = std::min(end, (first + p + 1) * kPage);
    WriteAt(content, lo,
            std::string_view(op.data).substr(static_cast<std::size_t>(lo - op.offset),
                                             static_cast<std::size_t>(hi - lo)));
  }
}

// Applying pending in order to durable gives current; Take keeps this true and Dimensions relies
// on it. The pointers in pending lead into the caller's list of operations, which must outlive the
// model.
struct Inode {
  Bytes durable;
  Bytes current;
  std::vector<const FileOp*> pending;  // writes and truncations since its last sync
};

struct EntryChange {
  const FileOp* op;
  std::string a, b;  // relative paths
  int inode;
};

using Entries = std::map<std::string, int>;  // relative path to inode

// The inode comes from the change itself and is not looked up under the old name, so a rename can
// land even where the creation of the old name, in another folder, was lost.
void ApplyEntry(Entries& entries, const EntryChange& c) {
  switch (c.op->kind) {
    case Kind::kCreate: entries[c.a] = c.inode; break;
    case Kind::kLink: entries[c.b] = c.inode; break;
    case Kind::kRename:
      entries.erase(c.a);
      entries[c.b] = c.inode;
      break;
    case Kind::kUnlink: entries.erase(c.a); break;
    default: break;
  }
}

// The file system as the operations so far left it: in memory, and on disk.
struct Model {
  std::vector<Inode> inodes;
  Entries current, durable;
  std::map<std::string, std::vector<EntryChange>> pending_entries;  // by folder, since its last sync

  int InodeAt(const std::string& rel) const {
    const auto it = current.find(rel);
    return it == current.end() ? -1 : it->second;
  }

  void Take(const FileOp& op, const std::string& a, const std::string& b) {
    switch (op.kind) {
      case Kind::kCreate: {
        inodes.push_back({std::make_shared<const std::string>(), std::make_shared<const std::string>(), {}});
        const int id = static_cast<int>(inodes.size() - 1);
        current[a] = id;
        pending_entries[FolderOf(a)].push_back({&op, a, b, id});
        break;
      }
      case Kind::kWrite:
      case Kind::kTruncate: {
        const int id = InodeAt(a);
        if (id < 0) break;
        // The old content may be shared with states already collected, so a changed copy takes its
        // place.
        auto next = std::make_shared<std::string>(*inodes[id].current);
        Apply(*next, op);
        inodes[id].current = std::move(next);
        inodes[id].pending.push_back(&op);
        break;
      }
      case Kind::kSync: {
        const int id = InodeAt(a);
        if (id < 0) break;
        // Only the content becomes durable. The file's entry still waits for a sync of its folder,
        // so a synced new file may be missing after a crash.
        inodes[id].durable = inodes[id].current;
        inodes[id].pending.clear();
        break;
      }
      case Kind::kSyncDir: {
        // The folder's durable entries are dropped first, since copying the current ones alone
        // would keep names that were deleted or renamed away. Files in subfolders have another
        // FolderOf and stay as they are.
        for (auto it = durable.begin(); it != durable.end();)
          it = FolderOf(it->first) == a ? durable.erase(it) : std::next(it);
        for (const auto& [path, id] : current)
          if (FolderOf(path) == a) durable[path] = id;
        pending_entries.erase(a);
        break;
      }
      case Kind::kRename:
      case Kind::kLink:
      case Kind::kUnlink: {
        const int id = InodeAt(a);
        if (id < 0) break;
        if (op.kind != Kind::kLink) current.erase(a);
        if (op.kind != Kind::kUnlink) current[b] = id;
        pending_entries[FolderOf(op.kind == Kind::kUnlink ? a : b)].push_back({&op, a, b, id});
        break;
      }
    }
  }
};

// One unsynced thing that a crash may keep in part: a file's pending content
// (each choice a content) or a folder's pending entries (a choice: how many).
struct Dimension {
  int inode = -1;      // a file's, or
  std::string folder;  // a folder's
  std::vector<Bytes> contents;
  std::vector<std::string> names;  // each choice, for messages
  std::size_t Choices() const { return inode >= 0 ? contents.size() : names.size(); }
};

// In each dimension choice 0 means that nothing landed and the last one that everything did;
// AddStates depends on that order. Two pending writes to a file, the first over two pages and the
// second within one, give five choices: none, page 0, page 1, the first write whole, both.
std::vector<Dimension> Dimensions(const Model& m) {
  std::vector<Dimension> dims;
  for (std::size_t id = 0; id < m.inodes.size(); ++id) {
    const Inode& in = m.inodes[id];
    if (in.pending.empty()) continue;
    Dimension d;
    d.inode = static_cast<int>(id);
    std::string base = *in.durable;
    d.contents.push_back(std::make_shared<const std::string>(base));
    d.names.push_back("none");
    for (std::size_t k = 0; k < in.pending.size(); ++k) {
      // base holds the first k changes whole, and the torn forms of the next one go on top of it.
      // Changes to one file thus land in order, and only the last to land may be partial.
      for (const auto& pages : TornLandings(*in.pending[k])) {
        std::string torn = base;
        ApplyPages(torn, *in.pending[k], pages);
        d.contents.push_back(std::make_shared<const std::string>(std::move(torn)));
        std::string shown;
        for (const auto p : pages) shown += (shown.empty() ? "" : ",") + std::to_string(p);
        d.names.push_back(std::to_string(k) + " whole, then pages {" + shown + "} of the next");
      }
      Apply(base, *in.pending[k]);
      d.contents.push_back(std::make_shared<const std::string>(base));
      d.names.push_back(std::to_string(k + 1) + " of " + std::to_string(in.pending.size()));
    }
    dims.push_back(std::move(d));
  }
  for (const auto& [folder, changes] : m.pending_entries) {
    if (changes.empty()) continue;
    Dimension d;
    d.folder = folder;
    for (std::size_t k = 0; k <= changes.size(); ++k)
      d.names.push_back(std::to_string(k) + " of " + std::to_string(changes.size()) + " entries");
    dims.push_back(std::move(d));
  }
  return dims;
}

// The names of the inodes whose content a dimension varies, for messages.
std::string InodeName(const Model& m, int id) {
  for (const auto& [path, i] : m.current)
    if (i == id) return path;
  for (const auto& [path, i] : m.durable)
    if (i == id) return path;
  return "a removed file";
}

CrashState Build(const Model& m, const std::vector<Dimension>& dims, const std::vector<std::size_t>& choice,
                 std::size_t ops_done) {
  CrashState state;
  state.ops_done = ops_done;
  Entries entries = m.durable;
  std::map<int, Bytes> content;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    const Dimension& d = dims[i];
    if (d.inode >= 0) {
      content[d.inode] = d.contents[choice[i]];
      state.how += InodeName(m, d.inode) + ": " + d.names[choice[i]] + " pending changes; ";
    } else {
      const auto& changes = m.pending_entries.at(d.folder);
      for (std::size_t k = 0; k < choice[i]; ++k) ApplyEntry(entries, changes[k]);
      state.how += "folder '" + d.folder + "': " + d.names[choice[i]] + "; ";
    }
  }
  // Files come from the entries, so content that landed for an inode without an entry does not
  // show up. An inode that no dimension covers has nothing pending, and its durable content is
  // used.
  for (const auto& [path, id] : entries) {
    const auto it = content.find(id);
    state.files[path] = it != content.end() ? it->second : m.inodes[id].durable;
  }
  return state;
}

// Size and hash stand in for the bytes. The fields how and ops_done are not part of the key, so of
// equal trees the first one found keeps its description.
std::string Key(const DiskFiles& files) {
  std::string key;
  for (const auto& [path, bytes] : files)
    key += path + '\0' + std::to_string(bytes->size()) + ':' + std::to_string(std::hash<std::string>{}(*bytes)) + '\n';
  return key;
}

void AddStates(const Model& m, std::size_t ops_done, std::set<std::string>& seen, std::vector<CrashState>& out) {
  const std::vector<Dimension> dims = Dimensions(m);
  auto add = [&](const std::vector<std::size_t>& choice) {
    CrashState s = Build(m, dims, choice, ops_done);
    if (seen.insert(Key(s.files)).second) out.push_back(std::move(s));
  };
  std::size_t product = 1;
  // Capping at one above the limit after each factor keeps the product from overflowing when there
  // are many dimensions.
  for (const auto& d : dims) product = std::min(product * d.Choices(), kMostCombinations + 1);
  std::vector<std::size_t> choice(dims.size(), 0);
  if (product <= kMostCombinations) {
    // Counts like an odometer with the first dimension fastest: 2 and 3 choices give 00, 10, 01,
    // 11, 02, 12 and then run out. Without dimensions the one empty choice is added, which is the
    // fully synced state.
    for (;;) {
      add(choice);
      std::size_t i = 0;
      while (i < dims.size() && ++choice[i] == dims[i].Choices()) choice[i++] = 0;
      if (i == dims.size()) return;
    }
  }
  std::vector<std::size_t> none(dims.size(), 0), all(dims.size());
  for (std::size_t i = 0; i < dims.size(); ++i) all[i] = dims[i].Choices() - 1;
  // The work here grows with the sum of the choices, not their product: two dimensions of 50
  // choices would make 2500 combinations but take 200 tries.
  for (const auto* base : {&none, &all}) {
    for (std::size_t i = 0; i < dims.size(); ++i) {
      choice = *base;
      for (std::size_t c = 0; c < dims[i].Choices(); ++c) {
        choice[i] = c;
        add(choice);
      }
    }
  }
}

}  // namespace

std::vector<std::string> OpRecordEnvironment(const fs::path& record) {
  std::string asan = "verify_asan_link_order=0";
  if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
  return {std::string("LD_PRELOAD=") + BBS_OP_RECORD_SHIM, "BBS_OP_RECORD=" + record.string(), "ASAN_OPTIONS=" + asan};
}

std::vector<FileOp> ReadOpRecord(const fs::path& record) {
  std::vector<FileOp> ops;
  std::ifstream in(record, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    FileOp op;
    op.path = f.size() > 1 ? f[1] : "";
    const std::string& kind = f[0];
    bool ok = f.size() >= 2;
    if (kind == "create") {
      op.kind = Kind::kCreate;
    } else if (kind == "write" && f.size() == 4) {
      op.kind = Kind::kWrite;
      op.offset = std::stoll(f[2]);
      op.data = Unhex(f[3]);
    } else if (kind == "truncate" && f.size() == 3) {
      op.kind = Kind::kTruncate;
      op.offset = std::stoll(f[2]);
    } else if (kind == "sync") {
      op.kind = Kind::kSync;
    } else if (kind == "syncdir") {
      op.kind = Kind::kSyncDir;
    } else if ((kind == "rename" || kind == "link") && f.size() == 3) {
      op.kind = kind == "rename" ? Kind::kRename : Kind::kLink;
      op.path2 = f[2];
    } else if (kind == "unlink") {
      op.kind = Kind::kUnlink;
    } else {
      ok = false;
    }
    if (!ok) {
      ADD_FAILURE() << "the operation record " << record << " holds a line it cannot read: " << line.substr(0, 200);
      continue;
    }
    ops.push_back(std::move(op));
  }
  return ops;
}

DiskFiles ReadDiskFiles(const fs::path& root, const std::vector<std::string>& left_out) {
  DiskFiles files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // is_regular_file follows links and is true for a link to a file, so links need the second
    // test.
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    const std::string rel = entry.path().lexically_relative(root).generic_string();
    if (std::find(left_out.begin(), left_out.end(), rel) != left_out.end()) continue;
    files[rel] = std::make_shared<const std::string>(fixtures::ReadFile(entry.path()));
  }
  return files;
}

std::vector<CrashState> CrashStates(const fs::path& root, const DiskFiles& before, const std::vector<FileOp>& ops) {
  // The closing slash keeps a root /t/a from matching /t/ab. canonical resolves links and throws
  // if the root does not exist.
  const std::string prefix = fs::canonical(root).string() + "/";
  Model m;
  for (const auto& [path, bytes] : before) {
    m.inodes.push_back({bytes, bytes, {}});
    m.current[path] = m.durable[path] = static_cast<int>(m.inodes.size() - 1);
  }
  // A path under the root, relative to it; a folder's own path is its name
  // (the root itself: empty); empty optional outside the root.
  auto relative = [&](const std::string& path) -> std::optional<std::string> {
    if (path + "/" == prefix) return std::string();
    if (path.rfind(prefix, 0) != 0) return std::nullopt;
    return path.substr(prefix.size());
  };
  std::vector<CrashState> states;
  std::set<std::string> seen;
  AddStates(m, 0, seen, states);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const auto a = relative(ops[i].path);
    const auto b = ops[i].path2.empty() ? std::optional<std::string>() : relative(ops[i].path2);
    // A rename or link with either name outside the root is passed over whole. ops_done still
    // counts it, as i runs over the full list.
    if (!a || (!ops[i].path2.empty() && !b)) continue;
    m.Take(ops[i], *a, b.value_or(""));
    AddStates(m, i + 1, seen, states);
  }
  return states;
}

// Adds to what is there: files already under root that are not in the map stay, so an exact state
// needs an empty or new folder.
void WriteDiskFiles(const fs::path& root, const DiskFiles& files) {
  fs::create_directories(root);
  for (const auto& [path, bytes] : files) {
    const fs::path host = root / path;
    fs::create_directories(host.parent_path());
    fixtures::WriteFile(host, *bytes);
  }
}

}  // namespace testsupport
