#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

enum class SpoilerStyle { None = 0, Lip = 1, Wing = 2 };
enum class BumperStyle { Body = 0, Plastic = 1, Chrome = 2 };

// Everything a car body is generated from. Lengths in metres in the car's own frame: ground at
// y = 0, +Z forward, +X to the right, z = 0 half way along the body. The side silhouette is
// given as heights at a few stations measured from the front end, so a boxy van and a wedge
// supercar are the same few numbers.
struct CarShape {
    std::string bodyStyle = "hatchback";  // a word for people reading the file

    float lengthM = 4.0f;
    float widthM = 1.75f;
    float wheelbaseM = 2.5f;
    float frontOverhangM = 0.8f;  // front end to front axle
    float trackM = 1.5f;          // between the wheel centres of one axle
    float rideHeightM = 0.2f;     // sill above the ground
    float wheelRadiusM = 0.31f;
    float wheelWidthM = 0.2f;
    float archClearanceM = 0.05f;  // between tyre and arch

    // Silhouette: heights above the ground.
    float noseHeightM = 0.62f;  // top of the front face
    float beltHeightM = 0.9f;   // bonnet's back end and the waist the windows sit on
    float roofHeightM = 1.45f;
    float tailHeightM = 0.95f;  // top of the rear face
    // Silhouette: lengths along the car, front to back. What is left over is the boot deck.
    float bonnetLengthM = 0.95f;
    float windscreenLengthM = 0.65f;
    float roofLengthM = 1.3f;
    float rearWindowLengthM = 0.35f;

    float cabinTaper = 0.84f;  // roof width over waist width
    float bevelM = 0.06f;      // the chamfer on every body edge
    int windowsPerSide = 2;    // 1..3
    bool openTop = false;      // no roof: a windscreen and the cabin open to the sky

    SpoilerStyle spoiler = SpoilerStyle::None;
    BumperStyle bumpers = BumperStyle::Plastic;
    bool roofRails = false;
    bool roofSign = false;     // the lit sign of a cab
    bool bonnetScoop = false;
    bool spareWheel = false;   // on the tailgate
    bool pickupBed = false;    // the deck behind the cabin is an open load bed
    bool sideSkirts = false;
    int exhausts = 1;          // 0..4 tail pipes
    glm::vec3 trimColour{0.08f, 0.08f, 0.09f};
    glm::vec3 glassColour{0.1f, 0.14f, 0.2f};
    glm::vec3 interiorColour{0.16f, 0.15f, 0.15f};

    // How the car drives, for the template's tuning: 0 a modest runabout, 1 a supercar.
    float performance = 0.3f;
    float massFactor = 1.0f;  // multiplies the mass estimated from the body's size

    // Where the front and rear axles are, as z.
    float frontAxleZ() const { return lengthM * 0.5f - frontOverhangM; }
    float rearAxleZ() const { return frontAxleZ() - wheelbaseM; }
};

// Replaces every value that is not finite or lies outside what a car can be with the stock
// value, and says which (one line each, "lengthM 40 is outside 2..7"). Lengths that do not fit
// together (a bonnet longer than the car) are scaled back so the silhouette stays in order.
CarShape sanitizeShape(const CarShape& shape, std::vector<std::string>& problems);

// The parameters that make a car look like itself, in a fixed order, to compare two cars.
std::vector<float> silhouetteSignature(const CarShape& shape);

}  // namespace game
