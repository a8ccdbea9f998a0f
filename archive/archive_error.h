#pragma once
// A failure inside the archive layer's own readers and writers (a damaged or
// hostile archive, a file that cannot be read or written). The text is the
// Japanese message shown to the user.

#include <stdexcept>
#include <string>

namespace tessaline::archive {

class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessaline::archive
