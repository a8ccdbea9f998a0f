#pragma once

#include <stdexcept>

namespace tessaline::store {

// A misuse of a table or cursor (unknown field, value the field cannot
// hold, bad filter, delete on an empty cursor).
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessaline::store
