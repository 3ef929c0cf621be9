// A value-parameterised suite run once for each kernel built for an instruction set, by its
// index in the registry (the trend's lane kernels and the window kernels share the indices); a
// kernel that this processor or its operating system does not run is skipped, never failed.
#ifndef QUILLANE_TESTS_SUPPORT_BUILT_KERNEL_TEST_H
#define QUILLANE_TESTS_SUPPORT_BUILT_KERNEL_TEST_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trend/lane_kernels.h"

namespace quillane::testing {

template <class Kernel, const Kernel& (*built)(int), int (*builtCount)()>
class BuiltKernelTest : public ::testing::TestWithParam<int> {
 public:
  static std::vector<int> indices() {
    std::vector<int> all;
    for (int i = 0; i < builtCount(); ++i) all.push_back(i);
    return all;
  }
  static std::string kernelName(const ::testing::TestParamInfo<int>& info) {
    return built(info.param).name;
  }

 protected:
  void SetUp() override {
    if (!processorRuns(GetParam())) {
      GTEST_SKIP() << "this processor or its operating system does not support the "
                   << built(GetParam()).name << " instructions";
    }
  }
  const Kernel& kernelUnderTest() const { return built(GetParam()); }
};

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_BUILT_KERNEL_TEST_H
