/*
 * Extracts, lists and packs ZIP, tar and CAB archives through libarchive. Reading goes through
 * OpenReader under a Utf8NamesLocale guard, so entry names arrive as UTF-8. ExtractWithLibarchive
 * routes each admitted regular file through a StagedExtraction, which counts every header and
 * charges the bytes that run past a declared size; the extracted names come back only from Commit.
 * PackWithLibarchive checks every input first, streams into a ".writing" file, commits it over the
 * archive, and removes the temporary on failure.
 */
#include "archive/libarchive_io.h"

#include <fstream>
#include <locale.h>
#include <memory>

#include <archive.h>
#include <archive_entry.h>

#include "archive/archive_error.h"
#include "archive/file_bytes.h"
#include "archive/packed_name.h"
#include "archive/wildcard.h"
#include "common/platform.h"

namespace tessaline::archive {
namespace fs = std::filesystem;
namespace {

// Deleters that free the handle on every exit path, including thrown errors.
struct ReadCloser {
  void operator()(struct archive* a) const { archive_read_free(a); }
};
struct WriteCloser {
  void operator()(struct archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<struct archive, ReadCloser>;
using Writer = std::unique_ptr<struct archive, WriteCloser>;

// libarchive gives names in the character set of the thread's locale, and
// fails those it cannot convert to it. Reading under a UTF-8 locale gives
// every name in UTF-8 whatever locale the program runs in.
class Utf8NamesLocale {
 public:
  // If "C.UTF-8" cannot be created, nothing is switched and the destructor does nothing. uselocale
  // changes only the calling thread.
  Utf8NamesLocale() : utf8_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
    if (utf8_ != locale_t{}) previous_ = ::uselocale(utf8_);
  }
  ~Utf8NamesLocale() {
    if (utf8_ == locale_t{}) return;
    ::uselocale(previous_);
    ::freelocale(utf8_);
  }
  Utf8NamesLocale(const Utf8NamesLocale&) = delete;
  Utf8NamesLocale& operator=(const Utf8NamesLocale&) = delete;

 private:
  locale_t utf8_;
  locale_t previous_{};
};

// Enables every compression filter but only the ZIP, tar, GNU tar and CAB formats, and reads in 64
// KiB blocks.
Reader OpenReader(const fs::path& archive) {
  RequireFile(archive);
  Reader reader(archive_read_new());
  archive_read_support_filter_all(reader.get());
  archive_read_support_format_zip(reader.get());
  archive_read_support_format_tar(reader.get());
  archive_read_support_format_gnutar(reader.get());
  archive_read_support_format_cab(reader.get());
  // ZIP names without the UTF-8 flag are CP932, as Japanese Windows writes
  // them; decoded before the path is split, "表" (0x95 0x5C) stays whole.
  archive_read_set_format_option(reader.get(), "zip", "hdrcharset", "CP932");
  if (archive_read_open_filename(reader.get(), archive.c_str(), 1 << 16) != ARCHIVE_OK)
    throw ArchiveError("\"" + archive.string() + "\" は対応している形式の書庫ではありません。");
  return reader;
}

// Prefers the UTF-8 name, then the raw bytes, then an empty string.
std::string EntryName(struct archive_entry* entry) {
  const char* utf8 = archive_entry_pathname_utf8(entry);
  if (utf8 != nullptr) return utf8;
  const char* raw = archive_entry_pathname(entry);
  return raw != nullptr ? raw : "";
}

// Returns the error rather than throwing it, so callers write `throw Damaged(...)`. libarchive's
// reason is added in parentheses when there is one.
ArchiveError Damaged(const fs::path& archive, struct archive* a) {
  const char* reason = archive_error_string(a);
  return ArchiveError("書庫 \"" + archive.string() + "\" は壊れています" +
                      (reason != nullptr ? std::string("（") + reason + "）" : std::string()) + "。");
}

}  // namespace

std::vector<std::string> ExtractWithLibarchive(const fs::path& archive, const fs::path& target,
                                               const std::vector<std::string>& patterns, const ExtractLimits& limits) {
  // Declared before the reader, so it is destroyed after it and the UTF-8 locale covers every name
  // read.
  const Utf8NamesLocale names;
  Reader reader = OpenReader(archive);
  StagedExtraction staging(target, limits);
  struct archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    // ARCHIVE_WARN still processes the entry; any other non-OK status is reported as damage.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) throw Damaged(archive, reader.get());
    // Every header is counted, folders and filtered members included, before any other check.
    staging.CountMember();
    const MemberPath path = SplitUtf8Path(EntryName(entry));
    const auto type = archive_entry_filetype(entry);
    // A link aborts the whole extraction instead of being skipped.
    if (type == AE_IFLNK || archive_entry_hardlink(entry) != nullptr)
      throw ArchiveError("書庫内の \"" + JoinForMessage(path) + "\" はリンクのため、展開できません。");
    // Folders are only checked, not created here.
    if (type == AE_IFDIR) {
      if (auto refusal = FolderRefusal(path)) throw ArchiveError(*refusal);
      continue;
    }
    if (type != AE_IFREG)
      throw ArchiveError("書庫内の \"" + JoinForMessage(path) + "\" は通常のファイルではないため、展開できません。");
    const BareName bare = BareFileName(path);
    // A member without a bare name is never filtered out, and an empty pattern list extracts
    // everything.
    if (bare.ok() && !patterns.empty() && std::none_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
          return WildcardMatch(p, bare.name);
        }))
      continue;
    // An entry with no size counts as declared 0, so all of its bytes are charged.
    const std::uint64_t declared =
        archive_entry_size_is_set(entry) != 0 ? static_cast<std::uint64_t>(archive_entry_size(entry)) : 0;
    const std::string name = staging.Admit(path, declared);
    staging.Write(name, [&](const StagedExtraction::Sink& sink) {
      std::vector<std::uint8_t> buffer(1 << 16);
      std::uint64_t written = 0;
      for (;;) {
        const la_ssize_t n = archive_read_data(reader.get(), buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) throw Damaged(archive, reader.get());
        written += static_cast<std::uint64_t>(n);
        // Once the running total passes the declared size, each chunk is charged whole. With
        // declared 100, a first chunk of 65536 bytes is charged in full.
        if (written > declared) staging.Charge(static_cast<std::uint64_t>(n));
        sink(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
      }
    });
  }
  // Reached only after the last header was handled without an exception.
  return staging.Commit();
}

// Any exception yields nullopt. The loop stops at the first non-OK status, a warning included, and
// returns the members gathered so far. Only regular files are listed, and method holds the
// archive's format name.
std::optional<std::vector<IndividualInfo>> ListWithLibarchive(const fs::path& archive) {
  try {
    const Utf8NamesLocale names;
    Reader reader = OpenReader(archive);
    std::vector<IndividualInfo> members;
    struct archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
      if (archive_entry_filetype(entry) != AE_IFREG) continue;
      IndividualInfo info;
      info.original_size = static_cast<std::uint64_t>(archive_entry_size(entry));
      info.unix_time = static_cast<std::uint32_t>(archive_entry_mtime(entry));
      info.file_name = EntryName(entry);
      info.method = archive_format_name(reader.get());
      members.push_back(info);
    }
    return members;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Every file is checked before the temporary is created, so a missing file or refused name writes
// nothing.
void PackWithLibarchive(const fs::path& archive, const std::vector<fs::path>& files, WriteFormat format) {
  for (const fs::path& file : files) {
    RequireFile(file);
    if (const PackedName name = PackedNameOf(file); !name.ok()) throw ArchiveError(name.refusal);
  }
  fs::path temporary = archive;
  temporary += ".writing";
  Writer writer(archive_write_new());
  // Any format other than kZip writes restricted pax tar; kTarGzip also adds gzip.
  if (format == WriteFormat::kZip) {
    archive_write_set_format_zip(writer.get());
  } else {
    archive_write_set_format_pax_restricted(writer.get());
    if (format == WriteFormat::kTarGzip) archive_write_add_filter_gzip(writer.get());
  }
  // Frees the writer before removing the temporary, then throws.
  auto fail = [&](const std::string& what) {
    writer.reset();
    std::error_code ec;
    fs::remove(temporary, ec);
    throw ArchiveError(what);
  };
  if (archive_write_open_filename(writer.get(), temporary.c_str()) != ARCHIVE_OK)
    fail("書庫ファイル \"" + archive.string() + "\" を書き込めません。");
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // This size goes into the header before any data is written.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!in || ec || !fs::is_regular_file(file, ec))
      fail("ファイル \"" + file.string() + "\" を読み込めません。");
    std::unique_ptr<struct archive_entry, void (*)(struct archive_entry*)> entry(archive_entry_new(),
                                                                                 archive_entry_free);
    // Only the file's bare name is stored, with no folders.
    archive_entry_set_pathname_utf8(entry.get(), file.filename().string().c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
    // An unknown modification time is stored as 0.
    archive_entry_set_mtime(entry.get(), platform::ModificationTime(file).value_or(0), 0);
    if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK)
      fail("書庫ファイル \"" + archive.string() + "\" を書き込めません。");
    std::vector<char> buffer(1 << 16);
    // Runs while a full read succeeds or a short last read returned bytes, so an empty file writes
    // no data.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      if (archive_write_data(writer.get(), buffer.data(), static_cast<std::size_t>(in.gcount())) < 0)
        fail("書庫ファイル \"" + archive.string() + "\" を書き込めません。");
    }
  }
  // A failure while closing also removes the temporary.
  if (archive_write_close(writer.get()) != ARCHIVE_OK)
    fail("書庫ファイル \"" + archive.string() + "\" を書き込めません。");
  // The writer is freed before the commit.
  writer.reset();
  std::error_code ec;
  platform::CommitFile(temporary, archive, ec);
  if (ec) fail("書庫ファイル \"" + archive.string() + "\" を書き込めません。");
}

}  // namespace tessaline::archive
