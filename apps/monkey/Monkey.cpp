/*
 * Plays the game as a random player on the headless host and reports how it held up. Until the
 * asked number of touch and app events is reached, it either plays a random gesture for the scene
 * on screen or, once the drawn length of stay is over, plays one of the scene's scripted ways out.
 * Gestures break down into host events and fixed steps, and each step may draw a frame, updates
 * the scene's statistics and notices a change of scene. A second thread ends the process when the
 * steps stop coming. After the loop the figures are sorted and judged against limits on scene
 * share, memory, frame cost and node count.
 */
#include "Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "HeadlessHost.h"
#include "MonkeyAreas.h"
#include "SceneName.h"
#include "Script.h"
#include "base/AssetProblem.h"
#include "core/Director.h"
#include "render/TextureCache.h"
#include "services/Services.h"

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

// A frame's cost is the CPU time this thread spent on it: wall time also counts the time other
// processes held the core, so on a busy machine it grew with the load, not with the game.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The screen in the units touches are given in; anywhere() spreads its points over it.
constexpr float kScreenW = 768.f, kScreenH = 1024.f;
// Recorded calls and log lines are counted and dropped this often, so a long run holds none.
constexpr uint64_t kDrainEvery = 512;
// Counted in events, like kDrainEvery. A run shorter than this has a single memory sample, the one
// run() takes at its end.
constexpr uint64_t kMemoryEvery = 2000;
// No step for this long is a hang.
constexpr int kHangSeconds = 60;

// The second number in statm is the resident size in pages, hence the page size. Where the file
// cannot be read both numbers stay 0, and so does the result.
size_t residentKb() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * size_t(sysconf(_SC_PAGESIZE)) / 1024;
}

// Counts the node itself and everything below it, so a lone node gives 1; `node` must not be null.
size_t countNodes(const vel::Node* node) {
  size_t n = 1;
  for (const vel::Node* child : node->getChildren()) n += countNodes(child);
  return n;
}

// Stops the process when no step finishes for kHangSeconds, naming where the monkey was.
class Watchdog {
 public:
  Watchdog() : _thread([this] { watch(); }) {}
  // The flag is set under the mutex so that the thread cannot check it, find it false and then
  // miss the wake-up. The join comes before the members the thread uses are destroyed.
  ~Watchdog() {
    {
      std::lock_guard lock(_mutex);
      _done = true;
    }
    _wake.notify_all();
    _thread.join();
  }
  // Relaxed order is enough: watch() asks whether the number changed and reads nothing else on the
  // strength of it.
  void progress() { _ticks.fetch_add(1, std::memory_order_relaxed); }
  // Called on a change of scene, so the event that a hang message names is the one at which the
  // scene was entered, not the latest. The lock is needed because watch() reads the string from
  // its own thread.
  void where(const std::string& scene, uint64_t event) {
    std::lock_guard lock(_mutex);
    _scene = scene;
    _event = event;
  }

 private:
  // Looks at the step count once a second and counts the looks in a row that found it unchanged; a
  // single step puts the count back to 0. The wait gives true once the destructor has set _done,
  // which ends the loop.
  void watch() {
    std::unique_lock lock(_mutex);
    uint64_t last = _ticks.load();
    int still = 0;
    while (!_wake.wait_for(lock, std::chrono::seconds(1), [this] { return _done; })) {
      uint64_t now = _ticks.load();
      still = now == last ? still + 1 : 0;
      last = now;
      if (still >= kHangSeconds) {
        std::fprintf(stderr, "monkey: HANG: no step for %d s, in %s near event %llu\n", kHangSeconds,
                     _scene.c_str(), static_cast<unsigned long long>(_event));
        std::fflush(stderr);
        // Exits without running destructors, as the game's thread is stuck and could not be
        // joined. That is why the message is flushed first.
        std::_Exit(3);
      }
    }
  }

  std::atomic<uint64_t> _ticks{0};
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _done = false;
  std::string _scene = "none";
  uint64_t _event = 0;
  // Declared last, so that the members watch() uses exist before the thread starts.
  std::thread _thread;
};

struct Point {
  float x, y;
};

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, const MonkeyAppFactory& makeApp)
      : _o(options), _makeApp(makeApp), _rng(options.seed) {
    // The ways out are written as script commands parted by semicolons; turned into lines, they go
    // through the ordinary script parser. One that does not parse becomes a failure in the report
    // and is left out, while the run goes on with the others.
    for (const SceneExit& exit : sceneExits()) {
      std::string text(exit.steps);
      std::replace(text.begin(), text.end(), ';', '\n');
      Script script;
      if (auto bad = script.append(text, std::string(exit.scene) + " " + std::string(exit.name))) {
        _r.failures.push_back("bad way out: " + bad->describe());
        continue;
      }
      _exits[std::string(exit.scene)].push_back({std::string(exit.to), script.commands()});
    }
  }

  // The loop checks the count between rounds, so the last gesture is played to its end and the run
  // may go somewhat past the count. The final drain and memory sample come before the host is
  // destroyed, because they read what lives with it, and judge() comes last because it reads the
  // finished scene list.
  MonkeyReport run() {
    launch();
    auto lastReport = Clock::now();
    while (_r.events < _o.count) {
      playOnce();
      if (!_o.quiet && Clock::now() - lastReport > std::chrono::seconds(10)) {
        lastReport = Clock::now();
        std::fprintf(stderr, "monkey: %llu of %llu events, in %s, %zu MB resident\n",
                     static_cast<unsigned long long>(_r.events), static_cast<unsigned long long>(_o.count),
                     _scene.c_str(), residentKb() / 1024);
      }
    }
    releaseFingers();
    drain();
    sampleMemory();
    _host.reset();
    for (auto& [name, stats] : _stats) _r.scenes.push_back(stats);
    _r.soundsHeard.assign(_sounds.begin(), _sounds.end());
    std::sort(_r.scenes.begin(), _r.scenes.end(),
              [](const SceneStats& a, const SceneStats& b) { return a.steps > b.steps; });
    judge();
    return _r;
  }

 private:
  // ---- the host and its clock ----

  void launch() {
    if (_host) _problemsBefore += vel::assetProblemCount();  // forgotten with the host
    // The old host goes before the new one is made; a plain assignment would build the second
    // while the first still stood.
    _host.reset();
    _host = std::make_unique<vel::HeadlessHost>(vel::HeadlessConfig{_o.assetDir, _o.writableDir, 1.f / 60.f});
    // What the game asks of its audio and bridge, counted for the scene it is in.
    _host->audio().setObserver([this](const vel::AudioCall& call) {
      if (call.name == "playEffect") ++_stats[_scene].effects;
      if (!call.file.empty()) _sounds.insert(call.file);
    });
    _host->bridge().setObserver([this](const vel::BridgeCall&) { ++_stats[_scene].bridgeCalls; });
    _host->launch(_makeApp());
    _down.clear();
    _background = false;
    // An emptied name makes noteScene() see a change, so a restart counts as a new visit even if
    // the app opens in the scene it was stuck in.
    _scene.clear();
    noteScene();
  }

  // Which half of the run this is, by events: with a count of 1000, event 499 gives 0 and event
  // 500 gives 1. It indexes the paired figures that judge() compares.
  int half() const { return _r.events * 2 < _o.count ? 0 : 1; }

  // One fixed step of the game, and the place where time is booked. The step and its frame go to
  // the scene that was current before it; noteScene() comes last, so a step that changes the scene
  // still belongs to the old one.
  void step() {
    _host->step();
    _watchdog.progress();
    ++_r.steps;
    SceneStats& s = _stats[_scene];
    ++s.steps;
    // The lower bound of 1 keeps the remainder from dividing by zero. Nothing is drawn while the
    // app is in the background.
    if (_r.steps % uint64_t(std::max(1, _o.frameEvery)) == 0 && !_background) {
      const double start = threadCpuSeconds();
      _host->frame();
      s.frameSeconds[half()] += threadCpuSeconds() - start;
      ++s.frames[half()];
      ++_r.frames;
      // Nodes are counted after the clock has been read, so the walk does not add to the frame's
      // cost.
      if (vel::Scene* scene = _host->runningScene())
        s.maxNodes[half()] = std::max(s.maxNodes[half()], countNodes(scene));
    }
    noteScene();
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  // Seconds become steps at 60 a second, at least one: 0.2 s is 12 steps.
  void wait(float seconds) { steps(std::max(1, int(std::lround(seconds * 60.f)))); }

  // Compares names, so a scene followed by another of the same name counts as one visit. On a
  // change it draws how long to stay, between the scene's least and greatest seconds, and forgets
  // which ways out were tried. A scene missing from the table gets the stay for unknown ones.
  void noteScene() {
    std::string name = sceneName(_host->currentScene());
    if (name == _scene) return;
    _scene = name;
    _visitStart = _host->now();
    const SceneStay* stay = &kUnknownSceneStay;
    for (const SceneStay& s : sceneStays())
      if (s.scene == name) stay = &s;
    _stay = stay->minSeconds + uniform() * (stay->maxSeconds - stay->minSeconds);
    _stayMax = stay->maxSeconds;
    _exitsTried = 0;
    _waysTried = 0;
    ++_stats[name].visits;
    _stats[name].name = name;
    _watchdog.where(name, _r.events);
    if (_o.trace)
      std::fprintf(stderr, "monkey: %s at %.2f s, event %llu\n", name.c_str(), _host->now(),
                   static_cast<unsigned long long>(_r.events));
  }

  // ---- events ----

  void counted() {
    ++_r.events;
    ++_stats[_scene].events;
    if (_r.events % kDrainEvery == 0) drain();
    if (_r.events % kMemoryEvery == 0) {
      sampleMemory();
      thinOutPhotos();
    }
  }

  void down(Point p, intptr_t finger = 0) {
    _host->down(p.x, p.y, finger);
    // Kept so that up() can lift the finger where it last was.
    _down[finger] = p;
    counted();
  }
  void move(Point p, intptr_t finger = 0) {
    _host->move(p.x, p.y, finger);
    _down[finger] = p;
    counted();
  }
  void up(intptr_t finger = 0) {
    Point p = _down[finger];
    _down.erase(finger);
    // Some touches end as cancelled instead of lifted: 3% of them with a life weight of 3, none
    // with 0.
    if (chance(0.03f * _o.mix.life / 3.f))
      _host->cancel(p.x, p.y, finger);
    else
      _host->up(p.x, p.y, finger);
    counted();
  }
  // up() takes the finger out of the map, so the loop ends when the map is empty. The step
  // afterwards lets the game act on the lifts.
  void releaseFingers() {
    while (!_down.empty()) up(_down.begin()->first);
    step();
  }
  void background() {
    _host->background();
    _background = true;
    counted();
  }
  void foreground() {
    _host->foreground();
    _background = false;
    counted();
  }

  // Now and then, in the middle of anything, the app goes away and comes back; touches may land
  // while it is away.
  void maybeLeaveTheApp() {
    // Asked at each move of a stroke, so the chance is small: 1.2% with a life weight of 3. The
    // absence lasts at most about 90 steps, a second and a half.
    if (!chance(0.004f * _o.mix.life)) return;
    background();
    int away = int(uniform() * 90);
    for (int i = 0; i < away; ++i) {
      if (chance(0.02f)) tapAt(anywhere());
      step();
    }
    foreground();
  }

  // ---- randomness ----

  float uniform() { return std::uniform_real_distribution<float>(0.f, 1.f)(_rng); }
  bool chance(float p) { return uniform() < p; }
  // A whole number from 0 to n - 1; 0 when n is 0 or less.
  int below(int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(_rng)); }
  Point anywhere() { return {uniform() * kScreenW, uniform() * kScreenH}; }
  // An area's x and y are its centre: x 384 with w 100 gives points from 334 to 434.
  Point inside(const HotArea& a) { return {a.x + (uniform() - 0.5f) * a.w, a.y + (uniform() - 0.5f) * a.h}; }
  // A weighted pick among the current scene's areas of a kind; null when it has none.
  const HotArea* area(AreaKind kind) {
    float total = 0;
    for (const HotArea& a : hotAreas())
      if (a.kind == kind && a.scene == _scene) total += a.weight;
    if (total <= 0) return nullptr;
    // Walks the areas, taking each weight off the pick until nothing is left. With weights 1 and 3
    // and a pick of 2, the first leaves 1 and the second leaves -2, so the second is chosen.
    float pick = uniform() * total;
    for (const HotArea& a : hotAreas()) {
      if (a.kind != kind || a.scene != _scene) continue;
      if ((pick -= a.weight) <= 0) return &a;
    }
    // Reached when rounding leaves a sliver of the pick after the last area; somewhere() then
    // falls back to the whole screen, as for a scene without such areas.
    return nullptr;
  }
  Point somewhere(AreaKind kind) {
    const HotArea* a = area(kind);
    return a ? inside(*a) : anywhere();
  }

  // ---- gestures ----

  void tapAt(Point p) {
    down(p);
    // The step between puts the press and the lift in different steps of the game.
    step();
    up();
  }

  // A finger along a path of waypoints, one move a step, `seconds` in all.
  void stroke(std::vector<Point> path, float seconds, intptr_t finger = 0) {
    down(path.front(), finger);
    step();
    int n = std::max(1, int(std::lround(seconds * 60.f)));
    for (int i = 1; i <= n; ++i) {
      // `t` runs over the legs of the path: its whole part is the leg, its fraction the place
      // along it. With three waypoints over 1 s, move 45 of 60 has t = 1.5, halfway along the
      // second leg.
      float t = float(i) / float(n) * float(path.size() - 1);
      // At the end t equals the number of legs, and the limit keeps path[k + 1] inside the path.
      // The path needs two points or more, since size() - 2 would wrap round below that.
      size_t k = std::min(path.size() - 2, size_t(t));
      float f = t - float(k);
      move({path[k].x + (path[k + 1].x - path[k].x) * f, path[k].y + (path[k + 1].y - path[k].y) * f},
           finger);
      step();
      maybeLeaveTheApp();
    }
    up(finger);
    step();
  }

  std::vector<Point> across(AreaKind kind, int points) {
    std::vector<Point> path;
    for (int i = 0; i < points; ++i) path.push_back(somewhere(kind));
    return path;
  }

  void tapGesture() {
    Point p = chance(0.8f) ? somewhere(AreaKind::Button) : anywhere();
    tapAt(p);
    steps(below(20));
  }

  void faceGesture() { stroke(across(AreaKind::Face, 2 + below(6)), 0.4f + uniform() * 3.f); }

  void toolGesture() {
    // Starts on a tool and goes on over the face, so a tool is picked up and dragged in one touch.
    std::vector<Point> path{somewhere(AreaKind::Tool)};
    for (Point p : across(AreaKind::Face, 1 + below(5))) path.push_back(p);
    if (chance(0.3f)) path.push_back(somewhere(AreaKind::Tool));  // back to the shelf
    stroke(path, 0.3f + uniform() * 3.f);
  }

  void gridGesture() {
    const HotArea* grid = area(AreaKind::Grid);
    if (!grid) return tapGesture();
    Point start = inside(*grid);
    if (chance(0.3f)) return tapAt(start);  // a cell
    // Otherwise the finger ends at any height of the grid but within 20 points sideways of its
    // start, a mostly vertical drag.
    Point end = chance(0.3f)
                    ? somewhere(AreaKind::Face)  // a cell dragged out onto the face
                    : Point{start.x + (uniform() - 0.5f) * 40.f, grid->y + (uniform() - 0.5f) * grid->h};
    stroke({start, end}, 0.2f + uniform() * 1.5f);
  }

  void flingGesture() {
    const HotArea* grid = area(AreaKind::Grid);
    if (!grid) return faceGesture();
    Point start = inside(*grid);
    // Covers 200 to 700 points up or down in 2 to 9 moves, fast enough to count as a fling. The
    // end is not held to the screen.
    float dy = (chance(0.5f) ? 1.f : -1.f) * (200.f + uniform() * 500.f);
    stroke({start, {start.x, start.y + dy}}, 0.03f + uniform() * 0.12f);
    steps(below(90));  // the grid coasts
  }

  void twoFingers() {
    Point a = chance(0.5f) ? somewhere(AreaKind::Tool) : somewhere(AreaKind::Button);
    Point b = chance(0.5f) ? somewhere(AreaKind::Grid) : somewhere(AreaKind::Face);
    down(a, 0);
    step();
    down(b, 1);
    step();
    int n = 5 + below(60);
    Point ta = somewhere(AreaKind::Face), tb = anywhere();
    // Each step moves one finger, picked at random, to where its own line stands at that moment,
    // so a finger passed over for some steps then jumps ahead.
    for (int i = 1; i <= n; ++i) {
      float f = float(i) / float(n);
      intptr_t finger = intptr_t(below(2));
      Point from = finger == 0 ? a : b, to = finger == 0 ? ta : tb;
      // A tap made while the app was away uses finger 0 and lifts it, so the finger may be gone by
      // now; a move would put it back in the map.
      if (_down.count(finger)) move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, finger);
      step();
      maybeLeaveTheApp();
    }
    // Either finger may be the first to lift.
    intptr_t first = intptr_t(below(2));
    up(first);
    step();
    up(1 - first);
    step();
  }

  void cameraGesture() {
    const HotArea* camera = area(AreaKind::Camera);
    if (!camera) return tapGesture();
    tapAt(inside(*camera));
    // Taps while the controls slide, the shutter sounds and the flash fades.
    int n = below(4);
    for (int i = 0; i < n; ++i) {
      steps(below(30));
      tapAt(chance(0.5f) ? somewhere(AreaKind::Card) : anywhere());
    }
    maybeLeaveTheApp();
    wait(0.5f + uniform());
    tapAt(somewhere(AreaKind::Card));
    steps(below(60));
  }

  // Leaves the app between gestures, with no finger held, for up to 119 steps; maybeLeaveTheApp()
  // does so in the middle of one.
  void lifeGesture() {
    background();
    steps(below(120));
    foreground();
    steps(below(10));
  }

  void waitGesture() { wait(chance(0.8f) ? uniform() * 0.8f : 1.f + uniform() * 3.f); }

  // Plays one of the scene's ways out, then, often, taps through the fade.
  void leave() {
    // playOnce() has checked that the scene has ways out, so at() finds it.
    const auto& ways = _exits.at(_scene);
    // noteScene() puts this back to 0 when the scene changes, so it grows only while attempts
    // fail; playOnce() gives up at four.
    ++_exitsTried;
    // Mostly towards the scene played least so far for its length of stay, so that no scene
    // takes the run for itself and the front screens stay passages; a way that has failed in this
    // visit (a photo card up stops the panel, say) is not tried again before the others.
    auto tried = [&](size_t i) { return (_waysTried >> i) & 1u; };
    if (std::all_of(ways.begin(), ways.end(), [&](const Way& w) { return tried(size_t(&w - ways.data())); }))
      _waysTried = 0;
    // Starts from a random way and goes round to the first untried one. The mask was emptied above
    // if all had been tried, so there is one to find.
    size_t pick = size_t(below(int(ways.size())));
    while (tried(pick)) pick = (pick + 1) % ways.size();
    // In seven cases of ten the random pick gives way to the untried way whose target has been
    // played least.
    if (chance(0.7f)) {
      for (size_t i = 0; i < ways.size(); ++i)
        if (!tried(i) && playedFor(ways[i].to) < playedFor(ways[pick].to)) pick = i;
    }
    // Marked before it is played: if it works, the change of scene clears the mask, and if it
    // fails, the mark stays.
    _waysTried |= 1u << pick;
    if (_o.trace)
      std::fprintf(stderr, "monkey: leaving %s for %s at %.2f s\n", _scene.c_str(), ways[pick].to.c_str(),
                   _host->now());
    // Waits and taps are the commands carried out here; others are passed over. Once a transition
    // has begun the rest is dropped, as its taps were meant for the scene being left.
    for (const Command& c : ways[pick].steps) {
      if (c.kind == CommandKind::Wait) wait(c.seconds);
      if (c.kind == CommandKind::Tap) tapAt({c.x1, c.y1});
      if (vel::Director::getInstance()->isInTransition()) break;
    }
    // The fade weight is a percentage, not a share of the mix: 100 or more taps through every
    // fade. It sends 3 to 14 taps.
    if (chance(_o.mix.fade / 100.f)) {
      for (int i = 0, n = 3 + below(12); i < n; ++i) {
        tapAt(chance(0.5f) ? somewhere(AreaKind::Button) : anywhere());
        steps(below(8));
      }
    }
    wait(0.2f);
  }

  // One round of play: a restart, a way out or a gesture.
  void playOnce() {
    double inScene = _host->now() - _visitStart;
    // The time limit catches what the count of attempts cannot, such as a scene with no ways out:
    // with a longest stay of 20 s it comes at 70 s.
    if (inScene > _stay) {
      // A scene that none of its ways out leaves: the player gives up and restarts the app.
      if (_exitsTried >= 4 || inScene > 2.0 * double(_stayMax) + 30.0) {
        _r.stuckIn.push_back(_scene);
        // Counted before the picture is kept, as the number goes into its file name; the picture
        // in turn needs the old host, so launch() comes last.
        ++_r.relaunches;
        keepStuckFrame();
        launch();
        return;
      }
      // In a transition, or with no way out known, the round goes on to an ordinary gesture.
      if (_exits.count(_scene) && !vel::Director::getInstance()->isInTransition()) return leave();
    }
    const MonkeyMix& m = _o.mix;
    // The order must match the cases below, with the wait last as the default. If all weights are
    // 0 the loop stops at once and each gesture is a tap.
    const float weights[] = {m.tap, m.face, m.tool, m.grid, m.fling, m.two, m.camera, m.life, m.wait};
    float total = 0;
    for (float w : weights) total += w;
    float pick = uniform() * total;
    int kind = 0;
    while (kind < 8 && (pick -= weights[kind]) > 0) ++kind;
    switch (kind) {
      case 0:
        return tapGesture();
      case 1:
        return faceGesture();
      case 2:
        return toolGesture();
      case 3:
        return gridGesture();
      case 4:
        return flingGesture();
      case 5:
        return twoFingers();
      case 6:
        return cameraGesture();
      case 7:
        return lifeGesture();
      default:
        return waitGesture();
    }
  }

  // How much a scene has been played, in visits of its usual length.
  double playedFor(const std::string& scene) const {
    const SceneStay* stay = &kUnknownSceneStay;
    for (const SceneStay& s : sceneStays())
      if (s.scene == scene) stay = &s;
    auto it = _stats.find(scene);
    double steps = it == _stats.end() ? 0.0 : double(it->second.steps);
    // Thirty times the sum of least and greatest is the average stay in steps: for 10 and 30 s
    // that is 1200, so 2400 steps come to about two visits. The added 1 keeps a stay of zero from
    // dividing by zero.
    return steps / (30.0 * double(stay->minSeconds + stay->maxSeconds) + 1.0);
  }

  // ---- what piles up, and what is measured ----

  void drain() {
    if (!_host) return;
    // Set to the full total and not added to, so draining often counts nothing twice.
    _r.assetProblems = _problemsBefore + vel::assetProblemCount();
    _host->clearLog();
    _host->audio().clear();
    _host->bridge().clear();
  }

  // What the screen showed when the monkey gave up on a scene, for whoever looks into it:
  // OUT/stuck-N-SCENE.png, the first few only.
  void keepStuckFrame() {
    // The restart is already counted, so the files are numbered 1 to 5. Without an output folder
    // nothing is kept.
    if (_o.outDir.empty() || _r.relaunches > 5) return;
    std::optional<vel::Bytes> png = vel::Services::get().images->encodePng(_host->frame());
    std::string path = _o.outDir + "/stuck-" + std::to_string(_r.relaunches) + "-" + _scene + ".png";
    if (png) vel::Services::get().files->writeFileAtomic(path, *png);
  }

  // A player deletes old photos now and then; without it a long run fills the disk. The newest
  // stay, so the numbering still steps past files that exist.
  void thinOutPhotos() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> photos;
    for (const auto& entry : fs::directory_iterator(_o.writableDir, ec))
      if (entry.is_regular_file(ec)) photos.emplace_back(entry.last_write_time(ec), entry.path());
    // Nothing goes until there are more than 40 files, and then all but the newest 20 do: of 41,
    // the oldest 21 are removed. Any regular file directly in the folder counts, whatever its
    // name.
    if (photos.size() <= 40) return;
    std::sort(photos.begin(), photos.end());
    for (size_t i = 0; i + 20 < photos.size(); ++i) fs::remove(photos[i].second, ec);
  }

  void sampleMemory() {
    size_t kb = residentKb();
    // Event 600 of 1000 falls in quarter 2, counting from 0. The cap holds the last sample, taken
    // at or past the full count, in quarter 3.
    size_t quarter = std::min<size_t>(3, size_t(_r.events * 4 / _o.count));
    _r.rssPeakKb[quarter] = std::max(_r.rssPeakKb[quarter], kb);
    // The latest count in the quarter, where the memory above is a peak.
    _r.textures[quarter] = vel::TextureCache::getInstance()->count();
  }

  void judge() {
    auto& f = _r.failures;
    double total = 0;
    for (const SceneStats& s : _r.scenes) total += double(s.steps);
    for (const SceneStats& s : _r.scenes) {
      if (total > 0 && double(s.steps) / total > _o.maxShare)
        f.push_back(s.name + " held " + std::to_string(int(100 * double(s.steps) / total)) + "% of the run");
    }
    if (!_o.checkFlat) return;
    // The first quarter is left out, so memory taken while the game warms up is not held against
    // it. A second quarter of 0 had no sample and is not judged. From 160 MB the last quarter may
    // reach 196: an eighth more, plus 16 MB.
    const size_t early = _r.rssPeakKb[1], late = _r.rssPeakKb[3];
    if (early > 0 && late > early + early / 8 + 16 * 1024)
      f.push_back("resident memory grew from a peak of " + std::to_string(early / 1024) +
                  " MB in the second quarter to " + std::to_string(late / 1024) + " MB in the last");
    for (const SceneStats& s : _r.scenes) {
      // Too few frames in either half make an average that says little.
      if (s.frames[0] < 50 || s.frames[1] < 50) continue;
      double a = s.frameSeconds[0] / double(s.frames[0]), b = s.frameSeconds[1] / double(s.frames[1]);
      // The fixed 2 ms keep cheap frames from failing on noise: an average of 4 ms may rise to 8.
      if (b > a * 1.5 + 0.002)
        f.push_back(s.name + ": a frame took " + std::to_string(a * 1e3) + " ms in the first half and " +
                    std::to_string(b * 1e3) + " ms in the second");
      // The same idea for nodes: 200 in the first half allow 364 in the second.
      if (s.maxNodes[1] > s.maxNodes[0] + s.maxNodes[0] / 2 + 64)
        f.push_back(s.name + ": up to " + std::to_string(s.maxNodes[0]) + " nodes in the first half, " +
                    std::to_string(s.maxNodes[1]) + " in the second");
    }
  }

  // Both are references, so the options and the factory must outlive the monkey.
  const MonkeyOptions& _o;
  const MonkeyAppFactory& _makeApp;
  // All choices draw from this one generator in turn, so one draw more or less anywhere changes
  // everything the monkey does after it.
  std::mt19937_64 _rng;
  std::unique_ptr<vel::HeadlessHost> _host;
  struct Way {
    std::string to;
    std::vector<Command> steps;
  };
  std::map<std::string, std::vector<Way>> _exits;
  std::map<std::string, SceneStats> _stats;
  std::map<intptr_t, Point> _down;  // fingers on the screen
  std::set<std::string> _sounds;
  bool _background = false;
  std::string _scene;
  double _visitStart = 0;
  float _stay = 0, _stayMax = 0;
  int _exitsTried = 0;
  // One bit a way, so a scene can have at most 32 ways out.
  uint32_t _waysTried = 0;  // bit i: way out i failed in this visit
  int _problemsBefore = 0;
  MonkeyReport _r;
  // Declared last and so destroyed first: its thread has ended before the rest of the monkey goes.
  Watchdog _watchdog;
};

}  // namespace

// Reads items such as "tap=10,life=0" into `mix`; names not given keep their weights, and an empty
// text changes nothing. Items are applied as they are read, so after a failure those before the
// bad one have already been set.
bool parseMix(const std::string& text, MonkeyMix& mix, std::string& error) {
  struct Field {
    const char* name;
    float MonkeyMix::*value;
  };
  static const Field kFields[] = {{"tap", &MonkeyMix::tap},       {"face", &MonkeyMix::face},
                                  {"tool", &MonkeyMix::tool},     {"grid", &MonkeyMix::grid},
                                  {"fling", &MonkeyMix::fling},   {"two", &MonkeyMix::two},
                                  {"camera", &MonkeyMix::camera}, {"life", &MonkeyMix::life},
                                  {"wait", &MonkeyMix::wait},     {"fade", &MonkeyMix::fade}};
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(',', pos);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(pos, end - pos);
    pos = end + 1;
    size_t eq = item.find('=');
    const Field* field = nullptr;
    for (const Field& f : kFields)
      if (eq != std::string::npos && item.compare(0, eq, f.name) == 0 && std::strlen(f.name) == eq)
        field = &f;
    // A negative weight marks failure, so a missing number, trailing characters as in "3x" and a
    // true negative all end in the one message below.
    float value = -1;
    if (field) {
      auto [p, ec] = std::from_chars(item.data() + eq + 1, item.data() + item.size(), value);
      if (ec != std::errc() || p != item.data() + item.size()) value = -1;
    }
    // The finite check is needed for "nan", which from_chars accepts and which passes both
    // comparisons.
    if (!field || !std::isfinite(value) || value < 0 || value > 1000) {
      error = "--mix: \"" + item +
              "\" is not NAME=WEIGHT with a name of tap, face, tool, grid, fling, two, camera, "
              "life, wait, fade and a weight from 0 to 1000";
      return false;
    }
    mix.*(field->value) = value;
  }
  return true;
}

std::string MonkeyReport::describe() const {
  char line[256];
  std::string out;
  std::snprintf(line, sizeof line, "%llu events, %llu steps (%.0f s of play), %llu frames drawn\n",
                static_cast<unsigned long long>(events), static_cast<unsigned long long>(steps),
                double(steps) / 60.0, static_cast<unsigned long long>(frames));
  out += line;
  // The time column is each scene's share of all steps, not of events or of real time.
  double total = 0;
  for (const SceneStats& s : scenes) total += double(s.steps);
  out +=
      "scene            visits    events  time%  effects  bridge  frame ms (1st/2nd half)  nodes (1st/2nd)\n";
  for (const SceneStats& s : scenes) {
    // Average milliseconds a frame in one half of the run; 0 for a half in which the scene drew
    // none.
    auto ms = [&](int h) { return s.frames[h] ? 1e3 * s.frameSeconds[h] / double(s.frames[h]) : 0.0; };
    auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    std::snprintf(line, sizeof line,
                  "%-15s %7llu %9llu %5.1f%% %8llu %7llu  %6.2f / %-6.2f            %5zu / %zu\n",
                  s.name.c_str(), n(s.visits), n(s.events), total > 0 ? 100.0 * double(s.steps) / total : 0.0,
                  n(s.effects), n(s.bridgeCalls), ms(0), ms(1), s.maxNodes[0], s.maxNodes[1]);
    out += line;
  }
  std::snprintf(
      line, sizeof line,
      "resident memory at its peak, by quarter of the run: %zu / %zu / %zu / %zu MB; textures cached: "
      "%zu / %zu / %zu / %zu\n",
      rssPeakKb[0] / 1024, rssPeakKb[1] / 1024, rssPeakKb[2] / 1024, rssPeakKb[3] / 1024, textures[0],
      textures[1], textures[2], textures[3]);
  out += line;
  out += std::to_string(soundsHeard.size()) + " different sounds played:";
  for (const auto& s : soundsHeard) out += " " + s;
  out += '\n';
  out += std::to_string(assetProblems);
  out += " assets named as missing or damaged\n";
  if (relaunches > 0) {
    // Gathers the restarts by scene, so one that trapped the monkey twice is listed once, with
    // (2).
    std::map<std::string, int> where;
    for (const auto& s : stuckIn) ++where[s];
    out += "restarted " + std::to_string(relaunches) + " times, found no way out of:";
    for (const auto& [name, n] : where) out += " " + name + " (" + std::to_string(n) + ")";
    out += "\n";
  }
  return out;
}

MonkeyReport runMonkey(const MonkeyOptions& options, const MonkeyAppFactory& makeApp) {
  Monkey monkey(options, makeApp);
  return monkey.run();
}

}  // namespace velmora
