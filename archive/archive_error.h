#pragma once
// A failure inside the archive layer's own readers and writers (a damaged or
// hostile archive, a file that cannot be read or written). The text is the
// Japanese message shown to the user. It is an EArchiver, so whoever catches
// the layer's failures catches these too.

#include "archive/archiver_error.h"

namespace tessaline::archive {

class ArchiveError : public EArchiver {
 public:
  using EArchiver::EArchiver;
};

}  // namespace tessaline::archive
