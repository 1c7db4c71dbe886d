#pragma once

namespace engine {

class TypeRegistry;

// Registers every UI component with its fields, so scene files can make them:
// Canvas, RectTransform, RectMask, UiImage, RawImage, Text, TextMesh, Button, Slider,
// EventTrigger, ScrollList.
void registerUiTypes(TypeRegistry& types);

}  // namespace engine
