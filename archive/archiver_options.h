#pragma once
// TArchiverOptions: the switches of an archiver command line. Integers left
// at -1 and texts left at kNotSet are not written into the command line.

#include <string>
#include <vector>

namespace tessaline::archive {

// The one-character text of code 0 that marks a text switch as not set.
inline const std::string kNotSet(1, '\0');

struct TArchiverOptions {
  int a = -1, c = -1, d = -1, e = -1, f = -1, h = -1, i = -1, l = -1, m = -1, n = -1, o = -1, p = -1, r = -1, s = -1,
      t = -1, u = -1;
  std::string w = kNotSet;
  int x = -1, y = -1, z = -1, jc = -1, jd = -1, je = -1, jf = -1, jh = -1, ji = -1, jm = -1, jn = -1;
  std::string jo = kNotSet;
  std::string job = kNotSet;
  int jp = -1, jr = -1, jss = -1, jw = -1;
  std::vector<std::string> jx;
  int jyc = -1, jyd = -1, jyk = -1, jyn = -1, jyo = -1;
  std::string jz = kNotSet;
  int ga = -1, gd = -1, ge = -1, gf = -1, gj = -1, gm = -1, gn = -1, go = -1, gp = -1, gr = -1, gs = -1, gu = -1,
      gw = -1;
  std::string UserOptions;
  std::string UserFileList;
};

}  // namespace tessaline::archive
