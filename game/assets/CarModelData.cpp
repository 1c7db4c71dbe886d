/*
 * Holds one car's parameters and derives the rest from them on demand. Register() ties each named
 * parameter to a member of shape. The first use of safeShape(), problems(), meshes() or layout()
 * runs prepare(), which turns shape into the checked safe_, and the meshes and layout are
 * generated together from that and cached. Nothing resets these caches, so shape has to be filled
 * before the first such call.
 */
#include "game/assets/CarModelData.h"

#include "engine/core/TypeRegistry.h"

namespace game {

namespace {
std::shared_ptr<engine::Material> material(glm::vec4 colour, float emission = 0.0f) {
    return std::make_shared<engine::Material>(engine::Material{.colour = colour, .emission = emission, .vertexColourBlend = 1.0f});
}

template <class M>
void shapeField(engine::TypeBuilder<CarModelData>& builder, const char* name, M CarShape::*member) {
    // The values live in the nested shape, so the property uses a getter and a setter that capture
    // the member pointer. The setter writes the raw shape and leaves safe_ alone.
    builder.property<M>(
        name, [member](const CarModelData& d) { return d.shape.*member; },
        [member](CarModelData& d, const M& value) { d.shape.*member = value; });
}

template <class E>
void enumField(engine::TypeBuilder<CarModelData>& builder, const char* name, E CarShape::*member) {
    // Enums travel as plain integers; the setter casts the number as given, with no range check at
    // this point.
    builder.property<int>(
        name, [member](const CarModelData& d) { return int(d.shape.*member); },
        [member](CarModelData& d, const int& value) { d.shape.*member = E(value); });
}
}  // namespace

// Several materials start with equal values but are separate objects, so changing the trim, say,
// leaves the chrome as it was.
CarModelData::CarModelData()
    : bodyMaterial(material({0.9f, 0.9f, 0.9f, 1.0f})),
      glassMaterial(material({1.0f, 1.0f, 1.0f, 1.0f})),
      trimMaterial(material({1.0f, 1.0f, 1.0f, 1.0f})),
      chromeMaterial(material({1.0f, 1.0f, 1.0f, 1.0f})),
      headLightMaterial(material({1.0f, 1.0f, 1.0f, 1.0f}, 0.6f)),
      signalMaterial(material({1.0f, 1.0f, 1.0f, 1.0f}, 0.9f)),
      interiorMaterial(material({1.0f, 1.0f, 1.0f, 1.0f})) {}

void CarModelData::prepare() {
    if (prepared_) return;
    // Later calls return early, so sanitizeShape() reports into problems_ a single time and
    // references already handed out keep their contents.
    prepared_ = true;
    safe_ = sanitizeShape(shape, problems_);
}

const CarShape& CarModelData::safeShape() {
    prepare();
    return safe_;
}

const std::vector<std::string>& CarModelData::problems() {
    prepare();
    return problems_;
}

const CarMeshes& CarModelData::meshes() {
    // meshes_ also serves as the flag for layout_: both are filled in this branch, so a non-null
    // meshes_ means the layout is ready.
    if (!meshes_) {
        meshes_ = std::make_shared<CarMeshes>(generateCar(safeShape()));
        layout_ = carLayout(safeShape());
    }
    return *meshes_;
}

const CarLayout& CarModelData::layout() {
    // Called for its side effect of filling layout_, so asking for the layout first generates the
    // meshes as well.
    meshes();
    return layout_;
}

void CarModelData::Register(engine::TypeRegistry& types) {
    auto builder = types.asset<CarModelData>("CarModelData");
    // The strings tie a file's values to the shape, so renaming one would cut off car files that
    // use the old key.
    shapeField(builder, "bodyStyle", &CarShape::bodyStyle);
    shapeField(builder, "lengthM", &CarShape::lengthM);
    shapeField(builder, "widthM", &CarShape::widthM);
    shapeField(builder, "wheelbaseM", &CarShape::wheelbaseM);
    shapeField(builder, "frontOverhangM", &CarShape::frontOverhangM);
    shapeField(builder, "trackM", &CarShape::trackM);
    shapeField(builder, "rideHeightM", &CarShape::rideHeightM);
    shapeField(builder, "wheelRadiusM", &CarShape::wheelRadiusM);
    shapeField(builder, "wheelWidthM", &CarShape::wheelWidthM);
    shapeField(builder, "archClearanceM", &CarShape::archClearanceM);
    shapeField(builder, "noseHeightM", &CarShape::noseHeightM);
    shapeField(builder, "beltHeightM", &CarShape::beltHeightM);
    shapeField(builder, "roofHeightM", &CarShape::roofHeightM);
    shapeField(builder, "tailHeightM", &CarShape::tailHeightM);
    shapeField(builder, "bonnetLengthM", &CarShape::bonnetLengthM);
    shapeField(builder, "windscreenLengthM", &CarShape::windscreenLengthM);
    shapeField(builder, "roofLengthM", &CarShape::roofLengthM);
    shapeField(builder, "rearWindowLengthM", &CarShape::rearWindowLengthM);
    shapeField(builder, "cabinTaper", &CarShape::cabinTaper);
    shapeField(builder, "bevelM", &CarShape::bevelM);
    shapeField(builder, "windowsPerSide", &CarShape::windowsPerSide);
    shapeField(builder, "openTop", &CarShape::openTop);
    // The spoiler and bumpers members take the integer route; the others are passed in their own
    // type.
    enumField(builder, "spoiler", &CarShape::spoiler);
    enumField(builder, "bumpers", &CarShape::bumpers);
    shapeField(builder, "roofRails", &CarShape::roofRails);
    shapeField(builder, "roofSign", &CarShape::roofSign);
    shapeField(builder, "bonnetScoop", &CarShape::bonnetScoop);
    shapeField(builder, "spareWheel", &CarShape::spareWheel);
    shapeField(builder, "pickupBed", &CarShape::pickupBed);
    shapeField(builder, "sideSkirts", &CarShape::sideSkirts);
    shapeField(builder, "exhausts", &CarShape::exhausts);
    shapeField(builder, "trimColour", &CarShape::trimColour);
    shapeField(builder, "glassColour", &CarShape::glassColour);
    shapeField(builder, "interiorColour", &CarShape::interiorColour);
    shapeField(builder, "performance", &CarShape::performance);
    shapeField(builder, "massFactor", &CarShape::massFactor);
}

}  // namespace game
