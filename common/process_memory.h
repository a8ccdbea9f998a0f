#pragma once
// The program's own memory: what it holds, and handing back what it freed.

namespace tessaline {

// The process's resident set in kB (VmRSS); -1 when the system does not
// tell it.
long ResidentKilobytes();

// Hands memory the program has freed back to the system. The C library
// keeps freed blocks for later use, each thread's in its own pool, so after
// work of other threads (reading a whole store, counting every dossier's
// problems) the program would go on holding pages it no longer uses. Called
// by such a thread when its work has ended: it takes tens of milliseconds on
// a large store, which the user's thread should not wait for.
void ReturnFreedMemory();

}  // namespace tessaline
