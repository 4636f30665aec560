// The windows layer; its forms live beside this file.
namespace tamrie {
int UiLayerVersion() { return 1; }
} // namespace tamrie
