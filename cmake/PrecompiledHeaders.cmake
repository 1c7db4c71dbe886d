# Precompiled third-party headers. Only headers from outside the repository go in here, so
# editing the game's own code never rebuilds a precompiled header. JSON, the test framework and
# the maths library are parsed again by nearly every translation unit; a precompiled copy per
# target saves most of that parsing. A target with few sources would spend more building its
# copy than it saves, so those compile as before.
option(PARKLINE_PCH "Precompile the heavy third-party headers of the larger targets" ON)
set(PARKLINE_PCH_MIN_SOURCES 3 CACHE STRING "Fewest sources a target needs to get precompiled headers")

set(PARKLINE_PCH_CODE_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <string> <string_view> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
set(PARKLINE_PCH_TEST_HEADERS ${PARKLINE_PCH_CODE_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# parkline_precompile(target HEADERS... ): gives the target its own precompiled copy of the
# headers when it has enough sources.
function(parkline_precompile target)
  if(NOT PARKLINE_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(count LESS PARKLINE_PCH_MIN_SOURCES)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()
