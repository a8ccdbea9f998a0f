#pragma once
// The pieces of the crash harnesses: the test program starts itself as a
// writer process, kills it at random moments of its writes, or lowers its
// file-size limit (the stand-in for a full disk).
//
// A killed writer says 'w' on its standard output before each round of
// writes and 'd' after it, so the killer can aim at the writes.

#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace tessaline::test {

// Scratch folders go to memory where it exists: what the harnesses check
// (which bytes lie under which name after a kill or a refused write) is the
// same on any POSIX file system, and a disk busy with other work would only
// stretch every flush of every round. Called first in main().
void UseMemoryForScratchFolders();

// In the writer: says `what` ('w' or 'd') to the killer.
bool SayToKiller(char what);

// In the writer: lowers the file-size limit to `bytes` with SIGXFSZ
// ignored, so a write beyond it fails with EFBIG as on a full disk.
bool LowerFileSizeLimit(rlim_t bytes);

struct KilledWriter {
  bool reachedSecondRound = false;  // false: the writer ended or failed before
  int status = 0;                   // as waitpid gives it
};

// Starts this test program with `args` as a writer and kills it with
// SIGKILL at a random moment of its second round of writes (or just after
// it): the first round's duration scales the moment.
KilledWriter KillWriterDuringItsWrites(const std::vector<std::string>& args, std::mt19937& rng);

struct FinishedWriter {
  int status = 0;
  std::string output;  // everything it printed
};

// Runs this test program with `args` to its end.
FinishedWriter RunWriter(const std::vector<std::string>& args);

}  // namespace tessaline::test
