/*
 * Defines layer serializer operations that ignore the map and leave their owner untouched.
 */
#include "roadfile/bimserializer.h"

namespace vnt::bim {

void LayerBimAttributesDataSerializer::Serialize(void*) {}

void LayerBimAttributesDataSerializer::Deserialize(const void*) {}

}  // namespace vnt::bim
