#include <gtest/gtest.h>

#include <omp.h>

namespace {

// Many of these programs run at once under ctest, each rendering frames
// with the fast renderer's shared flush; a helper per core in every one of
// them would only crowd the machine. A group of two keeps the shared path
// in use at a fraction of the cost.
class RendererThreads : public testing::Environment {
public:
  auto SetUp() -> void override { omp_set_num_threads(2); }
};

const auto* environment = testing::AddGlobalTestEnvironment(new RendererThreads);

}
