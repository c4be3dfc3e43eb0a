/*
 * Gives each test a fresh runtime holding a canvas and an event system with its input module.
 * Tests hang rects or images under the canvas, attach recorders to them, set input and run frames.
 * The event system then calls the recorders, which add to a shared journal, so one list shows the
 * order of events across several objects. Hit tests can also be asked for directly, in screen
 * pixels.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace canvastest {

// Writes every pointer event it gets as "<tag>.<event>" into a journal.
class PointerRecorder : public engine::Component,
                        public engine::PointerEnterHandler,
                        public engine::PointerExitHandler,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerClickHandler,
                        public engine::BeginDragHandler,
                        public engine::DragHandler,
                        public engine::EndDragHandler {
 public:
  // The journal belongs to the caller and must outlive the recorder. Several recorders may share
  // one, told apart by their tags.
  PointerRecorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void OnPointerEnter(engine::PointerEventData& d) override { Note("enter", d); }
  void OnPointerExit(engine::PointerEventData& d) override { Note("exit", d); }
  void OnPointerDown(engine::PointerEventData& d) override { Note("down", d); }
  void OnPointerUp(engine::PointerEventData& d) override { Note("up", d); }
  void OnPointerClick(engine::PointerEventData& d) override { Note("click", d); }
  void OnBeginDrag(engine::PointerEventData& d) override { Note("begindrag", d); }
  void OnDrag(engine::PointerEventData& d) override {
    Note("drag", d);
    // Adds up the deltas of every drag this recorder sees and is not reset when a new one begins.
    dragged = dragged + d.delta;
  }
  void OnEndDrag(engine::PointerEventData& d) override { Note("enddrag", d); }

  // A copy of the newest event of any kind, so it can be read after the handler has returned.
  engine::PointerEventData last;
  engine::Vec2 dragged;

 private:
  // A recorder tagged "a" that is clicked adds "a.click".
  void Note(const char* what, engine::PointerEventData& d) {
    last = d;
    journal_->push_back(tag_ + "." + what);
  }
  std::vector<std::string>* journal_;
  std::string tag_;
};

class CanvasTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  // These point at objects made through GameObject::Create; the fixture does not delete them.
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;

  // Runs as a constructor and not as SetUp, so members of a derived fixture can already use the
  // canvas in their initialisers. The runtime is a member initialiser and exists before this body,
  // which passes it to Input::Install.
  CanvasTest() {
    engine::Screen::SetSize(1280, 720);
    // The two sizes start equal, so their ratio is one until a test changes either.
    engine::Screen::SetDesignSize({1280, 720});
    engine::Input::Install(*rt);
    canvasObject = engine::GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    engine::GameObject* es = engine::GameObject::Create("EventSystem");
    events = es->AddComponent<engine::EventSystem>();
    es->AddComponent<engine::StandaloneInputModule>();
  }
  // The runtime's end puts the screen sizes back and removes a ray provider.

  void Frame(int n = 1) { rt->RunFrames(n); }

 public:
  // A rect object at `pos` (canvas units from the parent's centre) of `size`.
  static engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->SetSizeDelta(size);
    o->SetAnchoredPosition(pos);
    return o;
  }
  static engine::GameObject* ImageAt(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                                     engine::Vec2 size) {
    engine::GameObject* o = Rect(name, parent, pos, size);
    // A plain Rect gets no component here; the Image gives the object something to draw.
    o->AddComponent<engine::Image>();
    return o;
  }
  // Screen pixels of a canvas point (overlay canvas).
  static engine::Vec2 Screen(engine::Vec2 canvasPoint) { return engine::Canvas::OverlayToScreen(canvasPoint); }

  // Keeps the order in which RaycastAll lists the hits and is empty when nothing is hit. Takes
  // pixels, so a canvas point goes through Screen first.
  static std::vector<std::string> HitNames(engine::Vec2 screen) {
    std::vector<std::string> names;
    for (auto& h : engine::EventSystem::RaycastAll(screen)) names.push_back(h.gameObject->Name());
    return names;
  }
};

}  // namespace canvastest
