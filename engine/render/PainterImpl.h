#pragma once
// Inside the painter: SDL objects. Only engine/render sources include this;
// game code sees Painter.h alone.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Painter.h"

namespace engine {

struct Painter::Impl {
  struct Entry {
    SDL_Texture* texture = nullptr;
    Ref<Texture> source;
    std::uint64_t version = 0;
    std::uint64_t lastUse = 0;
    int width = 0, height = 0;
    bool isTarget = false;
  };

  SDL_Surface* frame = nullptr;  // ARGB8888, what the window shows
  SDL_Renderer* renderer = nullptr;
  RenderTexture* target = nullptr;
  Ref<Texture> targetRef;
  std::uint64_t frameNo = 0;
  std::uint64_t uploads = 0;
  std::unordered_map<std::uint64_t, Entry> cache;

  // Clip polygons, flattened: clipStarts[i] is where polygon i begins.
  std::vector<Vec2> clipPoints;
  std::vector<int> clipStarts;
  std::vector<float> clipSigns;

  // Scratch buffers reused by every draw.
  std::vector<Vertex2D> polyA, polyB;
  std::vector<SDL_Vertex> sdlVertices;
  std::vector<int> indices;
  std::vector<std::uint8_t> convert;
  std::vector<std::uint8_t> pixels;

  SDL_Texture* Lookup(const Texture* t);
  Entry* TargetEntry(RenderTexture* rt);
  void Release(Entry& e);
};

}  // namespace engine
