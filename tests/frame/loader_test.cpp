// A host that loads the library by path, looks the seven routines up by name, calls them,
// unloads it and does it all again: the second load must give the same bits as the first.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/routine_workload.h"

namespace {

using quillane::testing::Routines;

class LoadedLibrary {
 public:
  LoadedLibrary() : handle_(dlopen(QUILLANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~LoadedLibrary() { unload(); }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }

  template <class Function>
  Function lookUp(const char* name, Function) {
    return reinterpret_cast<Function>(dlsym(handle_, name));
  }

  int unload() {
    const int result = handle_ != nullptr ? dlclose(handle_) : 0;
    handle_ = nullptr;
    return result;
  }

 private:
  void* handle_;
};

// The seven addresses, each looked up by its plain name; a failed look-up is a null entry.
Routines lookUpRoutines(LoadedLibrary& library) {
  Routines r{};
  r.prepareHPFDLL = library.lookUp("prepareHPFDLL", r.prepareHPFDLL);
  r.HPFDLL = library.lookUp("HPFDLL", r.HPFDLL);
  r.HPFDLLnoLambda = library.lookUp("HPFDLLnoLambda", r.HPFDLLnoLambda);
  r.calculateQuillaneDll = library.lookUp("calculateQuillaneDll", r.calculateQuillaneDll);
  r.sigmaBands = library.lookUp("sigmaBands", r.sigmaBands);
  r.sigma3Bands = library.lookUp("sigma3Bands", r.sigma3Bands);
  r.iRegrV1 = library.lookUp("iRegrV1", r.iRegrV1);
  return r;
}

bool complete(const Routines& r) {
  return r.prepareHPFDLL && r.HPFDLL && r.HPFDLLnoLambda && r.calculateQuillaneDll &&
         r.sigmaBands && r.sigma3Bands && r.iRegrV1;
}

// Loads, runs every routine (the shared block prepared by the loaded library itself), unloads.
std::vector<std::uint64_t> loadRunAndUnload() {
  LoadedLibrary library;
  EXPECT_TRUE(library.loaded()) << dlerror();
  if (!library.loaded()) return {};
  const Routines routines = lookUpRoutines(library);
  EXPECT_TRUE(complete(routines)) << "a name was not found";
  if (!complete(routines)) return {};
  double block[7];
  routines.prepareHPFDLL(12, block);
  std::vector<std::uint64_t> bits = quillane::testing::runWorkload(routines, 3, block);
  EXPECT_EQ(library.unload(), 0) << dlerror();
  return bits;
}

TEST(Loader, ReloadingGivesBitIdenticalResults) {
  const std::vector<std::uint64_t> first = loadRunAndUnload();
  // The library holds nothing that would keep it mapped, so the next load is a fresh one.
  EXPECT_EQ(dlopen(QUILLANE_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "still loaded after dlclose";
  const std::vector<std::uint64_t> second = loadRunAndUnload();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

}  // namespace
