#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/ad_overlay.hpp"
#include "platform/desktop/audio_device.hpp"
#include "platform/desktop/camera_director.hpp"
#include "platform/desktop/desktop_runner.hpp"
#include "platform/desktop/driving_controls_presence.hpp"
#include "platform/desktop/fxaa_pass.hpp"
#include "platform/desktop/gl.hpp"
#include "platform/desktop/input_mapper.hpp"
#include "platform/desktop/particles.hpp"
#include "platform/desktop/save_notice.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/screenshot.hpp"
#include "platform/desktop/skid_marks.hpp"
#include "platform/desktop/textures.hpp"
#include "platform/desktop/vehicle_effects.hpp"
#include "platform/desktop/view_target.hpp"
#include "platform/desktop/wheel_poser.hpp"
#include "platform/desktop/widget_drawer.hpp"
#include "platform/desktop/window_display.hpp"
#include "platform/engine/frame_clock.hpp"
#include "platform/engine/frame_stats.hpp"
#include "platform/engine/interpolated_poses.hpp"
#include "platform/engine/render_components.hpp"
#include "platform/engine/runtime.hpp"
#include "platform/store/store.hpp"

namespace qb {

namespace {

// Every glyph the game's Turkish and German texts use, with Latin-1 and Latin Extended-A, and
// the common punctuation (dashes, quotes, ellipsis, euro).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

// Clears the effects when a scene unloads, so smoke and marks do not carry into the next one.
class SceneChangeHook : public FrameHook {
 public:
  SceneChangeHook(SmokeParticles& smoke, SkidMarks& skids, CameraDirector& cameras,
                  WheelPoser& wheels)
      : smoke_(smoke), skids_(skids), cameras_(cameras), wheels_(wheels) {}
  void onSceneUnload() override {
    smoke_.clear();
    skids_.clear();
    cameras_.reset();
    wheels_.clear();
  }

 private:
  SmokeParticles& smoke_;
  SkidMarks& skids_;
  CameraDirector& cameras_;
  WheelPoser& wheels_;
};

}  // namespace

bool desktopDisplayAvailable() {
  // SDL falls back to drivers that draw nowhere (offscreen, a console framebuffer); a player
  // needs an X11 or Wayland display, unless a video driver was asked for by name.
  const auto set = [](const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool ok = SDL_GetNumVideoDisplays() > 0;
  // Connecting to the display costs tens of milliseconds: on success the connection stays for
  // the window that follows, which lets it go when it closes.
  if (!ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

struct DesktopWindow::Impl {
  DesktopOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  WindowDisplay display;
  WidgetFonts fonts;
  std::vector<std::string> startupLog;  // lines written before the runtime's log exists
  int appliedVSync = -1;
  bool appliedNeverSleep = false;
  bool backendsReady = false;  // ImGui's SDL and OpenGL backends are set up

  explicit Impl(const DesktopOptions& o) : options(o), display(o.width, o.height, o.fps) {
    display.setQualityLevel(o.quality);
  }
  ~Impl() {
    if (backendsReady) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Its own hold on the video subsystem and the one desktopDisplayAvailable() kept.
    while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void open();
  void loadFonts();
  void applyDisplay();
  void drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }
};

void DesktopWindow::Impl::open() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the widget layer is saved between runs
  io.LogFilename = nullptr;
  loadFonts();
  // The font atlas is rasterised while SDL opens the window (nothing else touches ImGui then).
  std::jthread atlas([&io] {
    unsigned char* pixels = nullptr;
    int aw = 0, ah = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &aw, &ah);
  });
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, flags);
  if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  gl = SDL_GL_CreateContext(window);
  if (!gl) throw std::runtime_error(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(window, gl);
  SDL_GL_SetSwapInterval(0);
  appliedVSync = 0;

  atlas.join();
  ImGui_ImplSDL2_InitForOpenGL(window, gl);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  backendsReady = true;
  int w = 0, h = 0;
  drawableSize(w, h);
  display.setWindowSize(w, h);
}

void DesktopWindow::Impl::loadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  const std::string file = options.fontFile.string();
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fclose(f);
    ImFontConfig config;
    config.OversampleH = 2;
    fonts.small =
        io.Fonts->AddFontFromFileTTF(file.c_str(), fonts.smallSize, &config, kGlyphRanges);
    fonts.large =
        io.Fonts->AddFontFromFileTTF(file.c_str(), fonts.largeSize, &config, kGlyphRanges);
  }
  if (!fonts.small || !fonts.large) {
    startupLog.push_back("desktop: font file " + file +
                         " for the widgets cannot be read; drawing with the built-in font");
    io.Fonts->Clear();
    fonts.small = fonts.large = io.Fonts->AddFontDefault();
    fonts.smallSize = fonts.largeSize = 13;
  }
}

void DesktopWindow::Impl::applyDisplay() {
  const int vsync = display.vSyncCount() > 0 ? 1 : 0;
  if (vsync != appliedVSync) {
    SDL_GL_SetSwapInterval(vsync);
    appliedVSync = vsync;
  }
  if (display.neverSleep() != appliedNeverSleep) {
    if (display.neverSleep())
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
    appliedNeverSleep = display.neverSleep();
  }
  int w = 0, h = 0;
  drawableSize(w, h);
  display.setWindowSize(w, h);
}

DesktopWindow::DesktopWindow(const DesktopOptions& options)
    : impl_(std::make_unique<Impl>(options)) {
  impl_->open();
}

DesktopWindow::~DesktopWindow() = default;

Display& DesktopWindow::display() { return impl_->display; }

int DesktopWindow::run(Runtime& runtime, const std::function<std::optional<std::string>()>& start) {
  Impl& s = *impl_;
  for (const auto& line : s.startupLog) runtime.log().write(line);
  s.startupLog.clear();
  if (runtime.sceneName().empty()) {
    if (auto error = start ? start() : std::optional<std::string>("no first scene to load")) {
      runtime.log().write("desktop: " + *error);
      runtime.quit();
      return 1;
    }
  }

  // Everything that draws or plays lives for this run, inside the GL context. The 3D renderer
  // (its shaders take a while to build) is made once the first frame is on screen, or for the
  // first frame itself when that has something to draw in 3D: the loading screen shows at once.
  std::optional<SceneRenderer> renderer;
  TextureCache textures(runtime.log(), s.options.assetsDir);
  WidgetDrawer widgets(textures, s.fonts);
  // The sound card opens after the first frame is on screen (opening it can take a while).
  std::optional<AudioDevice> audio;
  InputMapper input(runtime.log());
  SmokeParticles smoke;
  SmokeParticles flames(exhaustFlameParams());
  SkidMarks skids;
  CameraDirector cameras;
  ViewTarget view;
  FxaaPass fxaa(runtime.log());
  WheelPoser wheels;
  DrivingControlsPresence controlsPresence;
  FrameStats stats;
  SceneChangeHook hook(smoke, skids, cameras, wheels);
  runtime.addHook(&hook);

  // The logic steps at the target frame rate; a screenshot run steps once per drawn frame.
  const bool fixedStep = s.options.screenshot.has_value();
  FrameClock clock(logicRateFor(s.display.targetFrameRate()));
  InterpolatedPoses& poses = interpolatedPoses(runtime);
  bool quit = false, screenshotWanted = false;
  int status = 0;
  PointerState pointer;
  auto last = std::chrono::steady_clock::now();

  while (!quit) {
    const auto frameStart = std::chrono::steady_clock::now();
    float dragDegrees = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      ImGui_ImplSDL2_ProcessEvent(&e);
      if (e.type == SDL_QUIT ||
          (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        quit = true;
      } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        pointer.down = true;
      } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        pointer.down = false;
      } else if (e.type == SDL_MOUSEMOTION) {
        if ((e.motion.state & SDL_BUTTON_LMASK) && !widgets.pointerOnWidget())
          dragDegrees += static_cast<float>(e.motion.xrel) * 0.4f;
      }
      input.handle(e, runtime.input());
      controlsPresence.handle(e);
    }
    if (quit) break;

    s.applyDisplay();
    int winW = 0, winH = 0;
    s.drawableSize(winW, winH);
    int logicalW = 0, logicalH = 0, mx = 0, my = 0;
    SDL_GetWindowSize(s.window, &logicalW, &logicalH);
    SDL_GetMouseState(&mx, &my);
    // Mouse positions are in window units; the drawable may be larger on high-density screens.
    const float density =
        logicalW > 0 ? static_cast<float>(winW) / static_cast<float>(logicalW) : 1;
    pointer.position = {static_cast<float>(mx) * density, static_cast<float>(my) * density};
    input.writeAxes(runtime.input(), logicalW > 0 ? static_cast<float>(mx) / logicalW : 0.5f);

    // The widgets' presses from the last frame reach the game before it steps.
    widgets.runPendingActions();
    clock.setRate(logicRateFor(s.display.targetFrameRate()));
    const auto now = std::chrono::steady_clock::now();
    const double frameSeconds =
        fixedStep ? clock.stepSeconds() : std::chrono::duration<double>(now - last).count();
    last = now;
    const int steps = clock.advance(frameSeconds);
    const auto stepSeconds = static_cast<float>(clock.stepSeconds());
    for (int i = 0; i < steps && !runtime.quitRequested(); ++i) {
      if (s.options.beforeFrame) s.options.beforeFrame(runtime, clock.logicSeconds());
      // F12 (from the keyboard or a script) saves a picture of this frame.
      if (runtime.input().keyDown(Key::F12)) screenshotWanted = true;
      poses.beforeStep();
      runtime.step(stepSeconds);
    }
    if (runtime.quitRequested()) break;

    // What draws sees the cars between their last two logic steps, and moves on the drawn
    // frame's time. A screenshot run draws each step as it is.
    if (!fixedStep) poses.apply(clock.alpha());
    const float drawnSeconds = static_cast<float>(std::min(frameSeconds, clock.kMaxCatchUpSeconds));
    feedWheelEffects(runtime, smoke, skids, drawnSeconds * runtime.timeScale());
    feedExhaustFlames(runtime, flames, drawnSeconds);
    wheels.update(runtime, drawnSeconds * runtime.timeScale());
    const DirectedView directed = cameras.update(runtime, drawnSeconds, dragDegrees);
    if (audio) audio->update(runtime);

    // The 3D view, at half resolution on quality level 0 and never above a requested size.
    ViewSize size = viewSizeFor(winW, winH, s.display.qualityLevel());
    if (s.display.requestedWidth() > 0 && s.display.requestedHeight() > 0) {
      size.width = std::min(size.width, s.display.requestedWidth());
      size.height = std::min(size.height, s.display.requestedHeight());
    }
    // From quality 1 the edges are smoothed by the post-process pass (the display set-up's
    // multisample count stays its own setting); quality 0 draws plainer shadows too.
    const int quality = s.display.qualityLevel();
    const bool smooth = smoothEdgesFor(quality);
    if (!renderer && (stats.count() > 0 || !runtime.live<MeshRenderer>().empty()))
      renderer.emplace(runtime.log(), s.options.assetsDir);
    if (renderer) {
      view.bind(size, s.display.antiAliasing(), {winW, winH}, smooth);
      renderer->render(runtime, directed, size.width, size.height,
                       {s.display.shadowCascades(), s.display.shadowDistance(), quality >= 1},
                       skids, smoke, &flames);
      if (smooth)
        fxaa.draw(view.resolvedTexture(), size.width, size.height, winW, winH);
      else
        view.present(winW, winH);
    } else {
      // Nothing in 3D: the camera's clear colour under the widgets.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, winW, winH);
      glClearColor(directed.clearColor.r, directed.clearColor.g, directed.clearColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    glViewport(0, 0, winW, winH);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    widgets.setDrivingControlsShown(controlsPresence.shown());
    // While an advert plays, its overlay takes the pointer.
    widgets.draw(runtime, static_cast<float>(winW), static_cast<float>(winH),
                 adOverlayShown(runtime) ? PointerState{} : pointer, runtime.time());
    drawSaveNotice(runtime.store().saveProblem(), static_cast<float>(winW));
    drawAdOverlay(runtime, static_cast<float>(winW), static_cast<float>(winH));
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    poses.restore();

    if (screenshotWanted) {
      screenshotWanted = false;
      std::string error;
      const auto file = screenshotFileName(s.options.dataDir);
      if (saveScreenshot(file, winW, winH, error))
        runtime.log().write("desktop: screenshot " + file.string());
      else
        runtime.log().write("desktop: screenshot failed: " + error);
    }
    if (s.options.screenshot && clock.logicSeconds() + 1e-6 >= s.options.screenshotAfter) {
      std::string error;
      if (saveScreenshot(*s.options.screenshot, winW, winH, error)) {
        runtime.log().write("desktop: screenshot " + s.options.screenshot->string());
      } else {
        runtime.log().write("desktop: screenshot failed: " + error);
        status = 1;
      }
      quit = true;
    }
    SDL_GL_SwapWindow(s.window);
    if (stats.count() == 0) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  s.options.started)
                            .count();
      char line[80];
      std::snprintf(line, sizeof line, "desktop: first frame drawn %.0f ms after start", ms);
      runtime.log().write(line);
    }

    const auto frameEnd = std::chrono::steady_clock::now();
    stats.add(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count());
    if (!audio) audio.emplace(runtime.log(), s.options.assetsDir);
    // The frame-rate cap, when vertical sync does not pace the frames.
    const int fps = s.display.drawnFrameRate();
    if (!fixedStep && s.appliedVSync == 0 && fps > 0) {
      const auto due = frameStart + std::chrono::duration<double>(1.0 / fps);
      if (due > frameEnd) std::this_thread::sleep_until(due);
    }
  }

  runtime.removeHook(&hook);
  char figures[160];
  std::snprintf(
      figures, sizeof figures,
      "desktop: %zu frames, median %.1f ms, 99th percentile %.1f ms, peak memory %.0f MiB",
      stats.count(), stats.percentile(0.5), stats.percentile(0.99), peakMemoryMiB());
  runtime.log().write(figures);
  runtime.quit();
  // The last try to save; what could not be saved is reported and fails the run.
  if (!runtime.store().saveNow()) {
    runtime.log().write("the game could not be saved at quit: " + runtime.store().saveProblem() +
                        "; the changes of this run since saving last worked are lost");
    status = 1;
  }
  return status;
}

int DesktopWindow::showError(const std::string& message) {
  Impl& s = *impl_;
  const auto start = std::chrono::steady_clock::now();
  bool shot = false;
  for (int frame = 0;; ++frame) {
    SDL_Event e;
    bool dismissed = false;
    while (SDL_PollEvent(&e)) {
      dismissed |= e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN ||
                   (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
    }
    const double shown =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (dismissed || shown >= s.options.errorSeconds) break;
    int w = 0, h = 0;
    s.drawableSize(w, h);
    glViewport(0, 0, w, h);
    glClearColor(0.08f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const float width = static_cast<float>(w) * 0.8f;
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(w) * 0.1f, static_cast<float>(h) * 0.35f));
    ImGui::SetNextWindowSize(ImVec2(width, 0));
    ImGui::Begin(
        "##error", nullptr,
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushTextWrapPos(width - 16);
    ImGui::TextUnformatted("The game cannot start.");
    ImGui::TextUnformatted(message.c_str());
    ImGui::TextUnformatted("Press any key to close.");
    ImGui::PopTextWrapPos();
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // ImGui sizes a new window to its text over its first frames.
    if (s.options.screenshot && !shot && frame >= 2) {
      std::string error;
      shot = saveScreenshot(*s.options.screenshot, w, h, error);
    }
    SDL_GL_SwapWindow(s.window);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return 1;
}

}  // namespace qb
