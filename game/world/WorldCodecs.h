#pragma once

#include "engine/core/FieldCodec.h"
#include "game/world/WorldAsset.h"

// How each world record reads from and writes to a world file. Numbers are written to the
// millimetre so generated files stay small and identical from run to run; every member is
// optional on reading and keeps its default when absent.
//
//   rect:      {"centre": [x, z], "size": [sx, sz], "heading": deg}
//   road:      {"rect": rect, "colour": c}            marking: the same
//   slab:      {"rect": rect, "height": m, "colour": c, "side": c}
//   building:  {"rect": rect, "height": m, "roof": "flat"|"gable"|"sawtooth", "roofHeight": m,
//               "colour": c, "roofColour": c, "floor": m, "windows": c}
//   prop:      {"kind": "tree"|"pine"|"lamp"|"parkedCar"|"container"|"bush"|"cone"|"barrier"|
//               "crane"|"bench", "at": [x, y, z], "heading": deg, "scale": s, "colour": c}
//   light:     {"id": s, "at": [x, y, z], "heading": deg, "phaseOf": s, "crossing": b,
//               "green": s, "amber": s, "red": s, "offset": s}
//   spawn:     {"name": s, "at": [x, y, z], "heading": deg}
//   roadArea:  {"rect": rect, "along": deg}  (along < 0: any direction)
namespace engine {

template <>
struct FieldCodec<game::GroundRect> {
    static FieldError read(const Json& j, game::GroundRect& out, ReadContext& ctx);
    static Json write(const game::GroundRect& r);
};

#define PARKLINE_WORLD_CODEC(T)                                              \
    template <>                                                              \
    struct FieldCodec<T> {                                                   \
        static FieldError read(const Json& j, T& out, ReadContext& ctx);    \
        static Json write(const T& v);                                       \
    };
PARKLINE_WORLD_CODEC(game::RoadPiece)
PARKLINE_WORLD_CODEC(game::Marking)
PARKLINE_WORLD_CODEC(game::Slab)
PARKLINE_WORLD_CODEC(game::Building)
PARKLINE_WORLD_CODEC(game::Prop)
PARKLINE_WORLD_CODEC(game::LightPost)
PARKLINE_WORLD_CODEC(game::SpawnPoint)
PARKLINE_WORLD_CODEC(game::RoadArea)
#undef PARKLINE_WORLD_CODEC

}  // namespace engine

namespace game {

// A number as world files store it: rounded to the millimetre.
double roundedForFile(float value);
engine::Json colourForFile(const engine::Color& c);

}  // namespace game
