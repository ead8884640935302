#pragma once

// The process acting as another, unprivileged user ("nobody") while an
// object lasts: root's rights would open any file, so a test of what a user
// may not write runs as one. Only root can become another user; the saved
// user stays root, so that the rights come back.

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <vector>

namespace tarquil::test {

constexpr uid_t Nobody = 65534;

struct AsNobody {
  AsNobody() {
    groups.resize(64);
    int count = ::getgroups(int(groups.size()), groups.data());
    groups.resize(count > 0 ? size_t(count) : 0);
    active = ::geteuid() == 0 && ::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, 0) == 0 &&
             ::setresuid(Nobody, Nobody, 0) == 0;
  }
  ~AsNobody() {
    if(!active) return;
    if(::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 || ::setgroups(groups.size(), groups.data()) != 0) {
      ADD_FAILURE() << "the test's rights did not come back";
    }
  }
  AsNobody(const AsNobody&) = delete;
  auto operator=(const AsNobody&) -> AsNobody& = delete;

  std::vector<gid_t> groups;
  bool active = false;
};

}
