/*
 * Keeps, for each open archive handle, the member list taken at open time together with a wildcard
 * and a cursor, in one process-wide table behind a single mutex. OpenArchive lists the file and
 * hands out a new handle. FindFirst sets the wildcard, rewinds the cursor and returns the first
 * match, FindNext carries on from the cursor, and CloseArchive drops the entry. A fresh listing
 * has an empty wildcard and cursor 0, so FindNext straight after opening walks every member.
 */
#include "archive/member_listing.h"

#include <mutex>

#include "archive/wildcard.h"

namespace tessaline::archive {
namespace {

struct Listing {
  std::vector<IndividualInfo> members;
  std::string wildcard;
  // The index of the next member to test; an empty wildcard lets every member through.
  std::size_t next = 0;
};

struct OpenListings {
  std::mutex mutex;
  std::map<ArchiveHandle, Listing> listings;
  // Handles count up from 1 and are never reused, so 0 stays free to mean that opening failed.
  ArchiveHandle last = 0;
};

OpenListings& Listings() {
  static OpenListings open;
  return open;
}

int NextMatch(ArchiveHandle handle, IndividualInfo* info) {
  OpenListings& open = Listings();
  std::lock_guard lock(open.mutex);
  const auto it = open.listings.find(handle);
  if (it == open.listings.end()) return result::kBadCommandLine;
  Listing& listing = it->second;
  while (listing.next < listing.members.size()) {
    const IndividualInfo& member = listing.members[listing.next++];
    // The wildcard is tested against the bare name, so "docs/readme.txt" is tested as
    // "readme.txt". Without '/', npos + 1 wraps to 0 and the whole name is used.
    const std::string bare = member.file_name.substr(member.file_name.find_last_of('/') + 1);
    if (listing.wildcard.empty() || WildcardMatch(listing.wildcard, bare)) {
      // The cursor has already moved past this member, so the next call resumes after it, even
      // when `info` is null.
      if (info != nullptr) *info = member;
      return result::kOk;
    }
  }
  // Once exhausted, the listing keeps answering this until FindFirst rewinds it.
  return result::kNoMoreMembers;
}

}  // namespace

void AddListingEntries(std::map<std::string, Entry>& entries, const std::string& prefix, ListMembers list) {
  entries[prefix + "OpenArchive"] = OpenEntry([list](WindowHandle, const std::string& file_name, std::uint32_t) {
    // Listing runs before the lock is taken, so a slow archive does not hold up other handles.
    std::optional<std::vector<IndividualInfo>> members = list(file_name);
    if (!members) return ArchiveHandle{0};
    OpenListings& open = Listings();
    std::lock_guard lock(open.mutex);
    const ArchiveHandle handle = ++open.last;
    open.listings[handle] = Listing{std::move(*members), "", 0};
    return handle;
  });
  entries[prefix + "CloseArchive"] = CloseEntry([](ArchiveHandle handle) {
    OpenListings& open = Listings();
    std::lock_guard lock(open.mutex);
    return open.listings.erase(handle) == 1 ? result::kOk : result::kBadCommandLine;
  });
  entries[prefix + "FindFirst"] =
      FindFirstEntry([](ArchiveHandle handle, const std::string& wildcard, IndividualInfo* info) {
        {
          OpenListings& open = Listings();
          std::lock_guard lock(open.mutex);
          const auto it = open.listings.find(handle);
          if (it == open.listings.end()) return result::kBadCommandLine;
          // "*" and "*.*" become empty so that they also match names without a dot.
          it->second.wildcard = wildcard == "*" || wildcard == "*.*" ? "" : wildcard;
          it->second.next = 0;
        }
        // The lock is released before this call, because NextMatch takes the same mutex itself.
        return NextMatch(handle, info);
      });
  entries[prefix + "FindNext"] = FindNextEntry(NextMatch);
}

}  // namespace tessaline::archive
