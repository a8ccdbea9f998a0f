/*
 * Supplies the archive tests with temporary folders, whole-file byte reads and writes, seeded test
 * data, shell helpers for running other programs, and byte-level builders for LHA members and DOS
 * executables. The builders emit little-endian fields through Append and PutLe with placeholders
 * for sizes and checksums, and patch those once the rest of the header is known. ArchiveOf joins
 * finished members and adds the zero end marker. ScratchFolder owns its folder for its whole
 * lifetime and removes it with everything inside on destruction.
 */
#include "archive_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "archive/lha_crc16.h"
#include "common/cp932_codec.h"

namespace tessaline::test {

ScratchFolder::ScratchFolder() {
  std::random_device seed;
  // Two random_device draws joined into the name make collisions between tests running at once
  // unlikely, and create_directories then makes the folder.
  path_ = fs::temp_directory_path() / ("tessaline-archive-" + std::to_string(seed()) + std::to_string(seed()));
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ec);
}

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  // A missing folder gives an empty list instead of an iterator error, so tests can check that a
  // target was never created.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).string());
  // Sorting removes any dependence on directory iteration order, so tests can compare against a
  // literal vector.
  std::sort(files.begin(), files.end());
  return files;
}

fs::path FixtureDir() { return fs::path(TESSALINE_SHARED_DIR) / "fixtures/lha"; }

Bytes PseudoText(std::size_t size, std::uint32_t seed) {
  static const char* const kWords[] = {
      "construction", "technology",   "registration", "the",     "of",   "method", "cost", "process", "concrete",
      "bridge",       "steel",        "and",          "reduces", "work", "site",   "new",  "工法",    "技術",
      "施工",         "概要",         "コスト",       "縮減",    "品質", "向上",   "橋梁", "表面",    "処理",
      "能力",         "ソフトウェア", "予定",         "十分な",  "、",   "。",     "\r\n", "の",      "を"};
  std::mt19937 random(seed);
  std::string utf8;
  // Words are gathered up to twice the wanted size in UTF-8 because Japanese text shrinks when
  // converted to CP932, where those characters take two bytes instead of three, and enough bytes
  // must remain to cut to size.
  while (utf8.size() < size * 2) {
    utf8 += kWords[random() % std::size(kWords)];
    utf8 += ' ';
  }
  std::string sj = Utf8ToCp932(utf8).bytes;
  // The cut may fall inside a two-byte character; the tests rely only on the exact size and on the
  // content being fixed by the seed.
  sj.resize(size);
  return ToBytes(sj);
}

Bytes RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

bool HaveProgram(const std::string& name) {
  // command -v exits with 0 only when the shell finds the name as a command.
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

int RunQuiet(const std::string& command) {
  // std::system returns a wait status; WIFEXITED and WEXITSTATUS unpack the exit code, and a
  // command ended by a signal yields -1.
  const int status = std::system(("TZ=UTC " + command + " > /dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string OutputOf(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(("TZ=UTC " + command + " 2> /dev/null").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  // Reads until fread returns 0, so output of any length is collected in 4096-byte chunks.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::string Quote(const fs::path& path) {
  std::string quoted = "'";
  // Nothing is special inside single quotes, so each quote closes the quoting, adds an escaped
  // quote and reopens it: it's becomes 'it'\''s'.
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

namespace {

void Append(Bytes& out, std::string_view text) {
  for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

// Emits the low width bytes of value, least significant first, dropping higher bytes; 0x1234 with
// width 2 gives 34 12.
void PutLe(Bytes& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes Level0Member(std::string_view raw_path, const Bytes& data) {
  Bytes h;
  h.push_back(0);  // header size
  h.push_back(0);  // checksum
  const std::string_view method = "-lh0-";
  Append(h, method);
  // With the stored method the packed and original sizes are both the data length.
  PutLe(h, data.size(), 4);
  PutLe(h, data.size(), 4);
  PutLe(h, 0x58221883, 4);
  h.push_back(0x20);
  h.push_back(0);
  h.push_back(static_cast<std::uint8_t>(raw_path.size()));
  Append(h, raw_path);
  PutLe(h, archive::LhaCrc16(data), 2);
  // Byte 0 counts the header bytes after the first two; for a one-byte path the header is
  // 1+1+5+4+4+4+1+1+1+1+2 = 25 bytes, so it holds 23.
  h[0] = static_cast<std::uint8_t>(h.size() - 2);
  unsigned sum = 0;
  for (std::size_t i = 2; i < h.size(); ++i) sum += h[i];
  // The checksum is the low 8 bits of the sum of every header byte after the first two, taken
  // after the size byte is set.
  h[1] = static_cast<std::uint8_t>(sum);
  h.insert(h.end(), data.begin(), data.end());
  return h;
}

Bytes Level2Member(std::string_view method, const Bytes& data, std::uint32_t original_size,
                   const std::vector<ExtHeader>& ext) {
  Bytes h;
  // Header size placeholder, patched once all extended headers are appended.
  PutLe(h, 0, 2);
  Append(h, method);
  PutLe(h, data.size(), 4);
  PutLe(h, original_size, 4);
  PutLe(h, 1704164646, 4);
  h.push_back(0x20);
  h.push_back(2);
  PutLe(h, archive::LhaCrc16(data), 2);
  // One OS byte, then the first extended header: size 5, type 0, and a two-byte header CRC left at
  // zero until the whole header exists.
  h.push_back('M');
  PutLe(h, 5, 2);
  h.push_back(0);
  PutLe(h, 0, 2);
  // Each extended header's size counts its two size bytes, its type byte and its data, so a name
  // of 8 bytes gives 11.
  for (const ExtHeader& e : ext) {
    PutLe(h, 3 + e.data.size(), 2);
    h.push_back(e.type);
    Append(h, e.data);
  }
  // A zero size ends the extended-header chain.
  PutLe(h, 0, 2);
  // When the total length is a multiple of 256 the header's first byte would be zero, which reads
  // as the archive's end marker, so one padding byte is added.
  if ((h.size() & 0xFF) == 0) h.push_back(0);
  h[0] = static_cast<std::uint8_t>(h.size());
  h[1] = static_cast<std::uint8_t>(h.size() >> 8);
  // The CRC is taken over the whole header while its own field at offsets 27 and 28 is still zero,
  // then written into that field.
  const std::uint16_t crc = archive::LhaCrc16(h);
  h[27] = static_cast<std::uint8_t>(crc);
  h[28] = static_cast<std::uint8_t>(crc >> 8);
  h.insert(h.end(), data.begin(), data.end());
  return h;
}

Bytes ArchiveOf(const std::vector<Bytes>& members) {
  Bytes out;
  for (const Bytes& m : members) out.insert(out.end(), m.begin(), m.end());
  out.push_back(0);
  return out;
}

// The 14 code bytes follow the 64-byte header directly, so the message starts 14 bytes into the
// loaded image.
Bytes DosProgram(std::string_view message) {
  // push cs; pop ds; mov dx, 14 (the text behind this code); mov ah, 9;
  // int 21h (print up to '$'); mov ax, 4C01h; int 21h (exit with 1).
  const Bytes code = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
  Bytes text = ToBytes(message);
  text.push_back('$');
  const std::size_t header_size = 64;
  const std::size_t image_size = header_size + code.size() + text.size();
  Bytes b;
  Append(b, "MZ");
  // For "Unpacks itself.\r\n" the image is 64 + 14 + 18 = 96 bytes: 96 bytes in the last page and
  // 1 page.
  PutLe(b, image_size % 512, 2);          // bytes in the last page
  PutLe(b, (image_size + 511) / 512, 2);  // pages
  PutLe(b, 0, 2);                         // relocations
  PutLe(b, header_size / 16, 2);          // header size in paragraphs
  PutLe(b, 0, 2);                         // minimum extra paragraphs
  PutLe(b, 0xFFFF, 2);                    // maximum extra paragraphs
  PutLe(b, 0, 2);                         // SS
  PutLe(b, 0xB8, 2);                      // SP
  PutLe(b, 0, 2);                         // checksum
  PutLe(b, 0, 2);                         // IP
  PutLe(b, 0, 2);                         // CS
  PutLe(b, 0x40, 2);                      // relocation table
  PutLe(b, 0, 2);                         // overlay
  // Zero-fills the header to the 64 bytes declared above as 4 paragraphs.
  b.resize(header_size, 0);
  b.insert(b.end(), code.begin(), code.end());
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

}  // namespace tessaline::test
