// A check of what the program does with a file its user may not write, run as
// such a user even when the tests run as root (as CI does): root may write any
// file, so for as long as this object lives the whole test process takes the
// real and effective user and group "nobody" (65534), which may write none of
// the test's files, keeping root only as its saved ids to take back afterwards.
// A test process that is not root stays as it is.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

namespace tarnwell::test_support {

class TAsUnprivilegedUser {
 public:
  static constexpr uid_t kNobody = 65534;

  TAsUnprivilegedUser() : wasRoot_(::geteuid() == 0) {
    if (wasRoot_) {
      // The group first: without root's user id it could not be changed.
      EXPECT_EQ(::setresgid(kNobody, kNobody, 0), 0);
      EXPECT_EQ(::setresuid(kNobody, kNobody, 0), 0);
    }
  }
  ~TAsUnprivilegedUser() {
    if (wasRoot_) {
      EXPECT_EQ(::setresuid(0, 0, 0), 0);
      EXPECT_EQ(::setresgid(0, 0, 0), 0);
    }
  }
  TAsUnprivilegedUser(const TAsUnprivilegedUser&) = delete;
  TAsUnprivilegedUser& operator=(const TAsUnprivilegedUser&) = delete;

 private:
  const bool wasRoot_;
};

}  // namespace tarnwell::test_support
