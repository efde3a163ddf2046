// Serializers of BIM attribute data: one class per kind of owner, each bound to the object it works
// on. The road file carries no BIM attribute data, so nothing creates a serializer and the layer
// serializer's operations do nothing; the classes hold the place where such data would be written
// and read.
#pragma once

namespace vnt::bim {

class BimAttributesDataSerializer {
 public:
  explicit BimAttributesDataSerializer(void* owner) : owner_(owner) {}
  virtual ~BimAttributesDataSerializer() = default;
  BimAttributesDataSerializer(const BimAttributesDataSerializer&) = delete;
  BimAttributesDataSerializer& operator=(const BimAttributesDataSerializer&) = delete;

  // Writes the owner's attribute data into the attribute map.
  virtual void Serialize(void* attributeMap) = 0;
  // Reads the owner's attribute data from the attribute map.
  virtual void Deserialize(const void* attributeMap) = 0;

  void* Owner() const { return owner_; }

 protected:
  void* owner_;  // the object the serializer works on (not owned)
};

// The serializer of the layer-name list; both operations return at once.
class LayerBimAttributesDataSerializer : public BimAttributesDataSerializer {
 public:
  explicit LayerBimAttributesDataSerializer(void* layerNames) : BimAttributesDataSerializer(layerNames) {}
  ~LayerBimAttributesDataSerializer() override = default;

  void Serialize(void* attributeMap) override;
  void Deserialize(const void* attributeMap) override;
};

}  // namespace vnt::bim
