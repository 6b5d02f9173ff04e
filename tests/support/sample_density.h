// How densely the sampled tests sample, set by the build presets (TRIGROUPS_TEST_SAMPLES): the
// sanitizer builds take the sparse density so that they stay quick, every other build the full.
#pragma once

#ifndef TRIGROUPS_DENSE_SAMPLES
#error "TRIGROUPS_DENSE_SAMPLES must be 1 or 0; the trigroups_test CMake helper sets it"
#endif

namespace trigroups {

inline constexpr bool kSampleDensely = TRIGROUPS_DENSE_SAMPLES != 0;

}  // namespace trigroups
