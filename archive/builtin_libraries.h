#pragma once
// The archiver libraries built into the program: "UNLHA32.DLL" (our LHA
// reader and writer), "UNZIP32.DLL" and "LMZIP32.DLL" (ZIP), "CAB32.DLL"
// (CAB reading) and "tar32.dll" (TAR and gzip-compressed TAR), the last
// three through libarchive. There is no ARJ library.

#include <memory>
#include <vector>

#include "archive/archiver_library.h"

namespace tessaline::archive {

std::vector<std::shared_ptr<ArchiverLibrary>> BuiltInLibraries();

std::shared_ptr<ArchiverLibrary> MakeLhaLibrary();
std::shared_ptr<ArchiverLibrary> MakeUnzipLibrary();
std::shared_ptr<ArchiverLibrary> MakeLmzipLibrary();
std::shared_ptr<ArchiverLibrary> MakeCabLibrary();
std::shared_ptr<ArchiverLibrary> MakeTarLibrary();

}  // namespace tessaline::archive
