// Extraction puts members straight into the target under their bare names,
// refuses hostile or damaged archives without writing anything, and packing
// updates archives member by member.

#include "archive/lha_extract.h"

#include <functional>

#include <gtest/gtest.h>

#include "archive/archive_error.h"
#include "archive/lha_writer.h"
#include "archive/member_path.h"
#include "archive/wildcard.h"
#include "archive_test_support.h"
#include "common/cp932_codec.h"

namespace tessaline::test {
namespace {

using archive::ArchiveError;
using archive::ExtractLhaArchive;

// Builds a member with the library's own writer and a fixed timestamp, so tests use the bytes the
// packer itself produces.
Bytes Member(const std::string& cp932_name, const Bytes& data) {
  return archive::LhaMemberBytes({cp932_name, data, 1704164646});
}

// Takes the vector by value, so the caller's bytes stay intact and only the returned copy keeps
// its first keep bytes.
Bytes Cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// Toggles the lowest bit of one byte in a copy, enough to break a CRC or the compressed stream.
Bytes Flipped(Bytes bytes, std::size_t at) {
  bytes[at] ^= 0x01;
  return bytes;
}

// message_part is a fragment sought in the error text; limits stays at ExtractLimits{} unless a
// case sets its own.
struct HostileCase {
  std::string what;
  Bytes archive;
  std::string message_part;
  archive::ExtractLimits limits{};
};

// Most cases place a valid member ahead of the hostile one, so refusing without writing also
// proves that nothing from earlier members reached the target.
std::vector<HostileCase> HostileCases() {
  const Bytes good = Member("good.txt", PseudoText(3000, 1));
  const Bytes two_good = ArchiveOf({good, Member("more.txt", PseudoText(5000, 2))});
  const Bytes link_mode = {0xFF, 0xA1};  // 0120777: a symbolic link
  // Lowered limits let a 3 MiB run of zeros exceed a 1 MiB total and a third member exceed a limit
  // of two, without large test data.
  archive::ExtractLimits small;
  small.max_total_bytes = 1 << 20;
  archive::ExtractLimits few;
  few.max_members = 2;
  return {
      {"climbing level-0 path", ArchiveOf({good, Level0Member("..\\escape.txt", ToBytes("x"))}), "外を指している"},
      {"climbing level-2 folder",
       ArchiveOf({good, Level2Member("-lh0-", ToBytes("x"), 1, {{0x01, "escape.txt"}, {0x02, "..\xFF"}})}),
       "外を指している"},
      {"absolute level-0 path", ArchiveOf({good, Level0Member("\\etc\\abs.txt", ToBytes("x"))}), "絶対パス"},
      {"absolute level-2 folder",
       ArchiveOf({good, Level2Member("-lh0-", ToBytes("x"), 1, {{0x01, "abs.txt"}, {0x02, "\xFFtmp\xFF"}})}),
       "絶対パス"},
      {"drive letter", ArchiveOf({good, Level0Member("C:\\abs.txt", ToBytes("x"))}), "絶対パス"},
      {"drive-relative name", ArchiveOf({good, Level0Member("C:rel.txt", ToBytes("x"))}),
       "ドライブ名またはストリーム名"},
      {"stream name", ArchiveOf({good, Level2Member("-lh0-", ToBytes("x"), 1, {{0x01, "good.txt:hidden"}})}),
       "ドライブ名またはストリーム名"},
      {"folder with a colon",
       ArchiveOf({good, Level2Member("-lh0-", ToBytes("x"), 1, {{0x01, "x.txt"}, {0x02, "D:sub\xFF"}})}),
       "ドライブ名またはストリーム名"},
      {"symbolic link",
       ArchiveOf(
           {good, Level2Member("-lhd-", {}, 0,
                               {{0x01, "evil|/etc/passwd"}, {0x50, std::string(link_mode.begin(), link_mode.end())}})}),
       "リンク"},
      {"folder climbing out", ArchiveOf({Level2Member("-lhd-", {}, 0, {{0x01, ""}, {0x02, "..\xFF"}}), good}),
       "外を指している"},
      {"duplicate names", ArchiveOf({good, Level0Member("sub\\GOOD.TXT", ToBytes("x"))}), "同じ名前"},
      {"cut inside the data", Cut(two_good, two_good.size() - 100), "途中で切れています"},
      {"cut inside a header", Cut(two_good, good.size() + 20), "壊れているか、途中で切れています"},
      {"damaged compressed data", Flipped(two_good, good.size() - 10), "が壊れて"},
      {"damaged stored data", Flipped(ArchiveOf({Member("random.bin", RandomBytes(300, 3))}), 100), "CRC"},
      {"picture renamed .lzh", ReadBytes(FixtureDir() / "inputs/photo.jpg"), "LHA 形式の書庫ではありません"},
      {"empty file", Bytes{}, "LHA 形式の書庫ではありません"},
      {"text renamed .lzh", ToBytes("NT_TBL_MAIN,REG_NO\r\nXXK-000001\r\n"), "LHA 形式の書庫ではありません"},
      {"declared size beyond the limit",
       ArchiveOf({good, Level2Member("-lh5-", Bytes(64, 0), 0xC0000000U, {{0x01, "bomb.bin"}})}), "上限"},
      {"bomb of zeros", ArchiveOf({good, Member("bomb.bin", Bytes(3 << 20, 0))}), "上限", small},
      {"too many members", ArchiveOf({good, Member("b.txt", ToBytes("b")), Member("c.txt", ToBytes("c"))}), "上限",
       few},
  };
}

// Each case gets its own scratch folder with a nested target that already holds one file;
// afterwards the scratch tree may contain only the archive and that file, so no partial output or
// leftover temporary may remain anywhere below scratch.
TEST(HostileArchives, AreRefusedWithoutWritingAnything) {
  for (const HostileCase& c : HostileCases()) {
    ScratchFolder scratch;
    const fs::path archive = scratch / "hostile.lzh";
    WriteBytes(archive, c.archive);
    const fs::path target = scratch / "target/inner";
    fs::create_directories(target);
    WriteBytes(target / "keep.txt", ToBytes("kept"));
    try {
      ExtractLhaArchive(archive, target, {}, c.limits);
      // Reached only when extraction returned normally.
      ADD_FAILURE() << c.what << ": extracted without complaint";
    } catch (const ArchiveError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_EQ(FilesBelow(scratch.path()), (std::vector<std::string>{"hostile.lzh", "target/inner/keep.txt"})) << c.what;
    EXPECT_EQ(ReadBytes(target / "keep.txt"), ToBytes("kept")) << c.what;
    // Counts folders as well, which FilesBelow skips, so an empty subfolder left in the target
    // also fails the case.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1) << c.what;
  }
}

// Folder parts of member paths are dropped: Temp\NT_TBL_MAIN.Cds lands as NT_TBL_MAIN.Cds, the
// folder entry with an empty name yields no file, and the existing file of that name is
// overwritten.
TEST(LhaExtraction, ReducesPlainFoldersToBareNamesAndReplacesExistingFiles) {
  ScratchFolder scratch;
  const fs::path archive = scratch / "a.lzh";
  WriteBytes(archive,
             ArchiveOf({Level0Member("Temp\\NT_TBL_MAIN.Cds", ToBytes("main")),
                        Level2Member("-lh0-", ToBytes("pic"), 3, {{0x01, "XXK-000001A.jpg"}, {0x02, "Images\xFF"}}),
                        Level2Member("-lhd-", {}, 0, {{0x01, ""}, {0x02, "Images\xFF"}})}));
  const fs::path target = scratch / "Temp";
  fs::create_directories(target);
  WriteBytes(target / "NT_TBL_MAIN.Cds", ToBytes("old"));
  EXPECT_EQ(ExtractLhaArchive(archive, target), (std::vector<std::string>{"NT_TBL_MAIN.Cds", "XXK-000001A.jpg"}));
  EXPECT_EQ(FilesBelow(target), (std::vector<std::string>{"NT_TBL_MAIN.Cds", "XXK-000001A.jpg"}));
  EXPECT_EQ(ReadBytes(target / "NT_TBL_MAIN.Cds"), ToBytes("main"));
}

TEST(LhaExtraction, TakesOnlyMembersMatchingThePatterns) {
  ScratchFolder scratch;
  const fs::path archive = scratch / "a.lzh";
  WriteBytes(archive, ArchiveOf({Member("NT_TBL_MAIN.Cds", ToBytes("m")), Member("photo.jpg", ToBytes("p")),
                                 Member("pl_tbl.cds", ToBytes("c"))}));
  // Pattern case is ignored, so *.CDS takes both .Cds and .cds and skips photo.jpg.
  EXPECT_EQ(ExtractLhaArchive(archive, scratch / "out", {"*.CDS"}),
            (std::vector<std::string>{"NT_TBL_MAIN.Cds", "pl_tbl.cds"}));
  EXPECT_EQ(FilesBelow(scratch / "out"), (std::vector<std::string>{"NT_TBL_MAIN.Cds", "pl_tbl.cds"}));
}

// Neither new nor new/Temp exists beforehand; after the failure the whole chain of folders made
// for the target must be gone.
TEST(LhaExtraction, AFailureTakesBackTheTargetFoldersItMade) {
  ScratchFolder scratch;
  WriteBytes(scratch / "bad.lzh", ToBytes("no archive"));
  EXPECT_THROW(ExtractLhaArchive(scratch / "bad.lzh", scratch / "new/Temp"), ArchiveError);
  EXPECT_FALSE(fs::exists(scratch / "new"));
}

// The members are all written; placing them fails on the second, after the
// first could already have replaced its old file.
TEST(LhaExtraction, AFailedPlacingLeavesTheTargetAsItWas) {
  const struct {
    std::string what;
    std::function<void(const fs::path&)> block_b;
    std::string message_part;
  } cases[] = {
      {"a folder of a member's name",
       [](const fs::path& target) {
         fs::create_directories(target / "b.txt");
         WriteBytes(target / "b.txt/inside.txt", ToBytes("inside"));
       },
       "フォルダー"},
      {"a read-only file of a member's name",
       [](const fs::path& target) {
         WriteBytes(target / "b.txt", ToBytes("old b"));
         // Removing write permission makes replacing b.txt fail, which the check confirms through
         // the read-only message.
         fs::permissions(target / "b.txt", fs::perms::owner_read | fs::perms::group_read);
       },
       "読み取り専用"},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    const fs::path archive = scratch / "a.lzh";
    WriteBytes(archive, ArchiveOf({Member("a.txt", ToBytes("new a")), Member("b.txt", ToBytes("new b")),
                                   Member("c.txt", ToBytes("new c"))}));
    const fs::path target = scratch / "target";
    fs::create_directories(target);
    WriteBytes(target / "a.txt", ToBytes("old a"));
    c.block_b(target);
    // Taken after blocking, so the comparison also covers the blocking folder or file.
    const std::vector<std::string> before = FilesBelow(target);
    try {
      ExtractLhaArchive(archive, target);
      ADD_FAILURE() << c.what << ": extracted";
    } catch (const ArchiveError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_EQ(FilesBelow(target), before) << c.what;
    EXPECT_EQ(ReadBytes(target / "a.txt"), ToBytes("old a")) << c.what;
    // Only a.txt and the blocking b.txt may remain; a third entry would mean c.txt or a temporary
    // was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 2) << c.what;
  }
}

// A zero byte where the next header would start ends the archive and anything after it is ignored,
// while any other byte in that place is refused; a file that ends right after the last member is
// accepted too.
TEST(LhaExtraction, TakesWhatFollowsTheEndMarkerButNotBytesWhereAHeaderBelongs) {
  const Bytes members = [] {
    Bytes archive = ArchiveOf({Member("a.txt", PseudoText(3000, 4))});
    archive.pop_back();  // the end marker
    return archive;
  }();
  const struct {
    std::string what;
    std::string tail;
    bool accepted;
  } cases[] = {
      {"end marker and zero padding", std::string(1000, '\0'), true},
      {"end marker and an end-of-file mark", std::string(1, '\0') + "\x1A", true},
      {"end marker and a signature", std::string(1, '\0') + "signed by the packer", true},
      {"no end marker", "", true},
      {"end-of-file mark where the end marker belongs", "\x1A", false},
      {"other bytes where the end marker belongs", "trailing", false},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    Bytes archive = members;
    archive.insert(archive.end(), c.tail.begin(), c.tail.end());
    WriteBytes(scratch / "a.lzh", archive);
    if (c.accepted) {
      EXPECT_EQ(ExtractLhaArchive(scratch / "a.lzh", scratch / "out"), std::vector<std::string>{"a.txt"}) << c.what;
    } else {
      EXPECT_THROW(ExtractLhaArchive(scratch / "a.lzh", scratch / "out"), ArchiveError) << c.what;
    }
  }
}

// The program in front must be skipped to reach the first header; the second case puts a
// method-like string in the program's text, which must not be taken for a member header.
TEST(LhaExtraction, FindsTheArchiveBehindASelfExtractingProgram) {
  const Bytes archive = ArchiveOf({Member("a.txt", ToBytes("inside")), Level0Member("b.txt", ToBytes("level 0"))});
  const struct {
    std::string what;
    Bytes program;
    std::vector<std::string> names;
  } cases[] = {
      {"DOS program", DosProgram("Unpacks itself.\r\n"), {"a.txt", "b.txt"}},
      {"method name in the program's text", DosProgram("Packed with -lh5- by a packer.\r\n"), {"a.txt", "b.txt"}},
      {"program without an archive", DosProgram("Nothing appended.\r\n"), {}},
  };
  for (const auto& c : cases) {
    ScratchFolder scratch;
    Bytes file = c.program;
    // The last case appends nothing, so the file is only the program and listing must fail.
    if (!c.names.empty()) file.insert(file.end(), archive.begin(), archive.end());
    WriteBytes(scratch / "sfx.exe", file);
    if (c.names.empty()) {
      EXPECT_THROW(archive::ListLhaArchive(scratch / "sfx.exe"), ArchiveError) << c.what;
      continue;
    }
    std::vector<std::string> names;
    // Listing and extraction must agree on the same names in the same order.
    for (const auto& m : archive::ListLhaArchive(scratch / "sfx.exe", true)) names.push_back(JoinForMessage(m.path));
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(ExtractLhaArchive(scratch / "sfx.exe", scratch / "out"), c.names) << c.what;
    EXPECT_EQ(ReadBytes(scratch / "out/b.txt"), ToBytes("level 0")) << c.what;
  }
}

TEST(LhaExtraction, AnEmptyArchiveIsValid) {
  ScratchFolder scratch;
  // A lone zero byte is just the end marker.
  WriteBytes(scratch / "empty.lzh", Bytes{0});
  EXPECT_TRUE(ExtractLhaArchive(scratch / "empty.lzh", scratch / "out").empty());
}

struct UpdateCase {
  std::string what;
  std::vector<std::pair<std::string, std::string>> first;   // name, content
  std::vector<std::pair<std::string, std::string>> second;  // packed into the same archive afterwards
  std::vector<std::pair<std::string, std::string>> result;  // members in order
};

// Replaced members move behind the kept ones, names are compared without regard to case but the
// newer spelling is stored, and within one call a later path with the same bare name wins. Names
// that convert to one CP932 byte sequence count as the same, and the second byte of a two-byte
// character is not case-folded, so ア and ヂ stay two members.
TEST(LhaPacking, UpdateReplacesMembersOfTheSameName) {
  const std::vector<UpdateCase> cases = {
      {"new archive", {}, {{"a.txt", "one"}, {"b.txt", "two"}}, {{"a.txt", "one"}, {"b.txt", "two"}}},
      {"replace one", {{"a.txt", "old"}, {"b.txt", "keep"}}, {{"a.txt", "new"}}, {{"b.txt", "keep"}, {"a.txt", "new"}}},
      {"letter case ignored", {{"Main.Cds", "old"}}, {{"MAIN.cds", "new"}}, {{"MAIN.cds", "new"}}},
      {"same name twice in one call", {}, {{"a.txt", "first"}, {"sub/a.txt", "second"}}, {{"a.txt", "second"}}},
      {"Shift-JIS name", {{"表.txt", "old"}}, {{"表.txt", "新しい"}}, {{"表.txt", "新しい"}}},
      {"one stored name typed two ways", {{"～.txt", "old"}}, {{"〜.txt", "new"}}, {{"～.txt", "new"}}},
      {"trail bytes are no letters", {{"ア.txt", "a"}}, {{"ヂ.txt", "d"}}, {{"ア.txt", "a"}, {"ヂ.txt", "d"}}},
  };
  for (const UpdateCase& c : cases) {
    ScratchFolder scratch;
    const fs::path archive = scratch / "a.lzh";
    // Files go below a folder per round, so second-round files are new paths packed in one call;
    // an empty list skips the call, which lets the new-archive case create the archive in the
    // second round.
    auto pack = [&](const std::vector<std::pair<std::string, std::string>>& files, const std::string& folder) {
      if (files.empty()) return;
      std::vector<fs::path> paths;
      for (const auto& [name, content] : files) {
        const fs::path path = scratch / folder / name;
        fs::create_directories(path.parent_path());
        WriteBytes(path, ToBytes(content));
        paths.push_back(path);
      }
      archive::UpdateLhaArchive(archive, paths);
    };
    pack(c.first, "first");
    pack(c.second, "second");
    std::vector<std::string> names;
    for (const auto& m : archive::ListLhaArchive(archive, true)) names.push_back(JoinForMessage(m.path));
    std::vector<std::string> expected_names;
    for (const auto& [name, content] : c.result) expected_names.push_back(name);
    EXPECT_EQ(names, expected_names) << c.what;
    // Extraction drops folders, so sub/a.txt from the same-name case comes out as a.txt.
    ExtractLhaArchive(archive, scratch / "out");
    for (const auto& [name, content] : c.result)
      EXPECT_EQ(ReadBytes(scratch / "out" / name), ToBytes(content)) << c.what << " " << name;
  }
}

// Each refused call lists ok.txt first, so one bad name must abort the whole update and leave the
// archive byte for byte as it was.
TEST(LhaPacking, RefusesNamesItCouldNotStoreOrReadBackAndLeavesTheArchiveAlone) {
  const struct {
    std::string name;
    std::string message_part;
  } cases[] = {
      {"smile😀.txt", "Shift-JIS で表せない"},
      {"yen¥.txt", "Shift-JIS で表せない"},  // would be stored as the separator
                                             // 0x5C
      {"鷗外.txt", "Shift-JIS で表せない"},  // would be stored as 鴎
      {"back\\slash.txt", "\\ / :"},
      {"drive:stream.txt", "\\ / :"},
      {"missing.txt", "読み込めません"},
  };
  ScratchFolder scratch;
  const fs::path archive = scratch / "a.lzh";
  WriteBytes(scratch / "ok.txt", ToBytes("ok"));
  archive::UpdateLhaArchive(archive, {scratch / "ok.txt"});
  const Bytes before = ReadBytes(archive);
  for (const auto& c : cases) {
    // missing.txt is never created, so reading it must fail.
    if (c.name != "missing.txt") WriteBytes(scratch / c.name, ToBytes("x"));
    try {
      archive::UpdateLhaArchive(archive, {scratch / "ok.txt", scratch / c.name});
      ADD_FAILURE() << c.name << ": packed";
    } catch (const ArchiveError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_EQ(ReadBytes(archive), before) << c.name;
  }
}

TEST(LhaPacking, RefusesToUpdateAFileThatIsNoArchive) {
  ScratchFolder scratch;
  const fs::path archive = scratch / "a.lzh";
  WriteBytes(archive, ToBytes("not an archive at all"));
  WriteBytes(scratch / "ok.txt", ToBytes("ok"));
  EXPECT_THROW(archive::UpdateLhaArchive(archive, {scratch / "ok.txt"}), ArchiveError);
  EXPECT_EQ(ReadBytes(archive), ToBytes("not an archive at all"));
}

TEST(LhaPacking, DeleteRemovesMatchingMembers) {
  ScratchFolder scratch;
  const fs::path archive = scratch / "a.lzh";
  WriteBytes(archive,
             ArchiveOf({Member("a.Cds", ToBytes("a")), Member("b.jpg", ToBytes("b")), Member("c.CDS", ToBytes("c"))}));
  EXPECT_EQ(archive::DeleteFromLhaArchive(archive, {"*.cds"}), (std::vector<std::string>{"a.Cds", "c.CDS"}));
  EXPECT_EQ(ExtractLhaArchive(archive, scratch / "out"), (std::vector<std::string>{"b.jpg"}));
}

// ソ, 表 and 能 each have 0x5C, the backslash value, as the second byte of their Shift-JIS code,
// which must not split them. Backslash, slash and 0xFF all separate; a leading separator or a
// drive prefix makes the path absolute, the drive stays as a component, and empty components are
// dropped.
TEST(MemberPaths, SplitShiftJisPathsOnlyBetweenCharacters) {
  const struct {
    std::string cp932;
    std::vector<std::string> components;
    bool absolute;
  } cases[] = {
      {Utf8ToCp932("ソフト.txt").bytes, {"ソフト.txt"}, false},
      {Utf8ToCp932("フォルダ\\表.txt").bytes, {"フォルダ", "表.txt"}, false},
      {Utf8ToCp932("フォルダ").bytes + "\xFF" + Utf8ToCp932("能力.txt").bytes, {"フォルダ", "能力.txt"}, false},
      {"\\abs\\x.txt", {"abs", "x.txt"}, true},
      {"\xFF"
       "etc\xFF"
       "x",
       {"etc", "x"},
       true},
      {"c:/x.txt", {"c:", "x.txt"}, true},
      {"a//b/", {"a", "b"}, false},
  };
  for (const auto& c : cases) {
    const archive::MemberPath path = archive::SplitCp932Path(c.cp932);
    EXPECT_EQ(path.components, c.components) << c.cp932;
    EXPECT_EQ(path.absolute, c.absolute) << c.cp932;
  }
}

// Matching ignores case, ? stands for one whole character so 表 counts as one, * matches the empty
// name, and *.* also matches a name without a dot, as xxk-000012b shows.
TEST(Wildcards, MatchLikeArchiverCommandLines) {
  const struct {
    std::string pattern;
    std::string name;
    bool matches;
  } cases[] = {
      {"*.Cds", "NT_TBL_MAIN.cds", true},
      {"*.Cds", "NT_TBL_MAIN.cdsx", false},
      {"XXK-000012*.*", "XXK-000012A.jpg", true},
      {"XXK-000012*.*", "xxk-000012b", true},
      {"XXK-000012*.*", "XXK-000013A.jpg", false},
      {"?.txt", "表.txt", true},
      {"?.txt", "ab.txt", false},
      {"*", "", true},
      {"a*b*c", "aXXbYYbc", true},
      {"a*b*c", "aXXbYY", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(archive::WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace tessaline::test
