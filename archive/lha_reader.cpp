#include "archive/lha_reader.h"

#include <algorithm>
#include <cstring>

#include <lhasa.h>

#include "archive/archive_error.h"
#include "archive/file_bytes.h"
#include "archive/lha_crc16.h"
#include "archive/lha_sfx.h"

namespace tessaline::archive {

struct LhaArchiveReader::State {
  std::vector<std::uint8_t> bytes;
  std::string display_name;
  std::size_t start = 0;        // the first header: 0, or behind a self-extracting program
  std::size_t read_pos = 0;     // what lhasa has consumed
  std::size_t next_member = 0;  // where our own accounting expects the next header
  LHAInputStream* stream = nullptr;
  LHAReader* reader = nullptr;
  LHAFileHeader* header = nullptr;
  std::optional<LhaMember> current;
  bool finished = false;
};

namespace {

int ReadFromMemory(void* handle, void* buf, std::size_t len) {
  auto* state = static_cast<LhaArchiveReader::State*>(handle);
  const std::size_t n = std::min(len, state->bytes.size() - state->read_pos);
  if (n == 0) return 0;  // an empty archive has no buffer to copy from
  std::memcpy(buf, state->bytes.data() + state->read_pos, n);
  state->read_pos += n;
  return static_cast<int>(n);
}

void CloseMemory(void*) {}

// lhasa clears the header CRC field in its copy of the header, so only the
// fixed part before it is compared with the file when checking our position.
constexpr std::size_t kFixedPart = 21;

const LHAInputStreamType kMemoryStream = {ReadFromMemory, nullptr, CloseMemory};

// What may follow the last member: nothing, or the end marker (a zero byte)
// and after it anything at all (zero padding, 0x1A end-of-file marks of old
// tools, a signature): the other LHA readers stop at the marker too. Other
// bytes where a header belongs are a damaged header. An archive without
// members is only the marker, possibly padded.
bool CleanEnd(std::span<const std::uint8_t> rest, bool had_members) {
  if (rest.empty()) return had_members;
  if (rest[0] != 0) return false;
  return had_members || std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == 0x00 || b == 0x1A; });
}

std::uint32_t ReadLe(const std::uint8_t* p, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Folder bytes (0xFF-separated) followed by the name bytes, from the raw
// header: the level-0 path field, or the level-1 name field and the extended
// headers 0x01 (name) and 0x02 (folder).
std::string StoredPath(const std::uint8_t* raw, std::size_t len, int level) {
  if (len < 22) return {};
  std::string name;
  std::string folder;
  std::size_t ext_pos = 0;
  int size_width = 2;
  std::uint32_t ext_size = 0;
  if (level == 0 || level == 1) {
    const std::size_t n = raw[21];
    if (22 + n > len) return {};
    name.assign(reinterpret_cast<const char*>(raw + 22), n);
    if (level == 0) return name;
    ext_pos = 27 + n;
    if (ext_pos > len) return name;
    ext_size = ReadLe(raw + 25 + n, 2);
  } else if (level == 2) {
    if (len < 26) return {};
    ext_pos = 26;
    ext_size = ReadLe(raw + 24, 2);
  } else {
    if (len < 32) return {};
    size_width = 4;
    ext_pos = 32;
    ext_size = ReadLe(raw + 28, 4);
  }
  while (ext_size != 0) {
    if (ext_size < static_cast<std::uint32_t>(1 + size_width) || ext_pos + ext_size > len) break;
    const std::uint8_t type = raw[ext_pos];
    const auto* data = reinterpret_cast<const char*>(raw + ext_pos + 1);
    const std::size_t data_len = ext_size - 1 - static_cast<std::size_t>(size_width);
    if (type == 0x01) name.assign(data, data_len);
    if (type == 0x02) folder.assign(data, data_len);
    const std::size_t next_field = ext_pos + ext_size - static_cast<std::size_t>(size_width);
    ext_pos += ext_size;
    ext_size = ReadLe(raw + next_field, size_width);
  }
  if (!folder.empty() && folder.back() != '\xFF') folder += '\xFF';
  return folder + name;
}

bool IsLink(const LHAFileHeader* h) {
  if (h->symlink_target != nullptr) return true;
  return LHA_FILE_HAVE_EXTRA(h, LHA_FILE_UNIX_PERMS) && (h->unix_perms & 0170000U) == 0120000U;
}

}  // namespace

LhaArchiveReader::LhaArchiveReader(std::unique_ptr<State> state) : state_(std::move(state)) {
  state_->stream = lha_input_stream_new(&kMemoryStream, state_.get());
  if (state_->stream != nullptr) state_->reader = lha_reader_new(state_->stream);
  if (state_->reader == nullptr) throw ArchiveError("書庫ファイルを読み込めません。");
}

LhaArchiveReader::LhaArchiveReader(std::vector<std::uint8_t> bytes, std::string display_name)
    : LhaArchiveReader([&] {
        auto state = std::make_unique<State>();
        state->bytes = std::move(bytes);
        state->start = LhaArchiveStart(state->bytes);
        state->read_pos = state->next_member = state->start;
        state->display_name = std::move(display_name);
        return state;
      }()) {}

LhaArchiveReader::LhaArchiveReader(LhaArchiveReader&&) noexcept = default;

const std::vector<std::uint8_t>& LhaArchiveReader::bytes() const { return state_->bytes; }

LhaArchiveReader::~LhaArchiveReader() {
  if (state_ == nullptr) return;
  if (state_->reader != nullptr) lha_reader_free(state_->reader);
  if (state_->stream != nullptr) lha_input_stream_free(state_->stream);
}

LhaArchiveReader LhaArchiveReader::FromFile(const std::string& path) {
  return LhaArchiveReader(ReadFileBytes(path), path);
}

std::optional<LhaMember> LhaArchiveReader::Next() {
  State& s = *state_;
  if (s.finished) return std::nullopt;
  s.current.reset();
  const std::size_t expected = s.next_member;
  LHAFileHeader* h = lha_reader_next_file(s.reader);
  if (h == nullptr) {
    s.finished = true;
    // Only the end marker (or the physical end) may follow the last member.
    const std::span<const std::uint8_t> rest = std::span(s.bytes).subspan(std::min(expected, s.bytes.size()));
    if (CleanEnd(rest, expected > s.start)) return std::nullopt;
    if (expected == s.start) throw ArchiveError("\"" + s.display_name + "\" は LHA 形式の書庫ではありません。");
    throw ArchiveError("書庫 \"" + s.display_name + "\" は壊れているか、途中で切れています。");
  }
  const std::size_t stored = h->raw_data_len + h->compressed_length;
  if (expected + h->raw_data_len > s.bytes.size() ||
      std::memcmp(s.bytes.data() + expected, h->raw_data, std::min<std::size_t>(h->raw_data_len, kFixedPart)) != 0) {
    s.finished = true;
    throw ArchiveError(expected == s.start ? "\"" + s.display_name + "\" は LHA 形式の書庫ではありません。"
                                           : "書庫 \"" + s.display_name + "\" は壊れています。");
  }
  if (stored > s.bytes.size() - expected) {
    s.finished = true;
    throw ArchiveError("書庫 \"" + s.display_name + "\" は途中で切れています。");
  }
  s.next_member = expected + stored;

  LhaMember m;
  m.stored_path = StoredPath(h->raw_data, h->raw_data_len, h->header_level);
  m.path = SplitCp932Path(m.stored_path);
  m.method.assign(h->compress_method, strnlen(h->compress_method, sizeof h->compress_method));
  m.is_link = IsLink(h);
  m.is_folder = !m.is_link && m.method == LHA_COMPRESS_TYPE_DIR;
  m.header_level = h->header_level;
  m.size = h->length;
  m.compressed_size = h->compressed_length;
  m.crc = h->crc;
  m.unix_time = h->timestamp;
  m.offset = expected;
  m.stored_length = stored;
  s.header = h;
  s.current = m;
  return m;
}

void LhaArchiveReader::ReadData(const std::function<void(std::span<const std::uint8_t>)>& sink) {
  State& s = *state_;
  if (!s.current) return;
  const LhaMember& m = *s.current;
  const std::string shown = JoinForMessage(m.path);
  std::vector<std::uint8_t> piece(std::size_t{1} << 16);
  std::uint64_t got = 0;
  std::uint16_t crc = 0;
  while (got < m.size) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), m.size - got));
    const std::size_t n = lha_reader_read(s.reader, piece.data(), want);
    if (n == 0) break;
    const std::span<const std::uint8_t> chunk(piece.data(), n);
    crc = LhaCrc16(chunk, crc);
    sink(chunk);
    got += n;
  }
  s.current.reset();
  if (got != m.size)
    throw ArchiveError("書庫内のファイル \"" + shown + "\" を展開できません（データが壊れているか、未対応の圧縮方式 " +
                       m.method + " です）。");
  if (crc != m.crc)
    throw ArchiveError("書庫内のファイル \"" + shown + "\" のデータが壊れています（CRC が一致しません）。");
}

std::vector<std::uint8_t> LhaArchiveReader::ReadData() {
  std::vector<std::uint8_t> data;
  ReadData([&](std::span<const std::uint8_t> chunk) { data.insert(data.end(), chunk.begin(), chunk.end()); });
  return data;
}

}  // namespace tessaline::archive
