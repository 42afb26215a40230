# build_conv: builds pennaro-conv (Release, $root/build-bench); sets $build and $conv, its path.
# Sourced by the benchmarks of the converter, from the project root, with $root set.
build_conv() {
  build=$root/build-bench
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
  cmake --build "$build" --target pennaro-conv >/dev/null
  conv=$build/tools/pennaro-conv
}
