#include "platform/WindowSurface.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/base/Log.h"
#include "platform/WindowFramebuffer.h"

namespace engine {

namespace {
// The frame's layout for SDL: 32-bit 0xXXRRGGBB.
constexpr uint32_t kFrameFormat = SDL_PIXELFORMAT_RGB888;

/// True when the surface's pixels are ours as they are: 32 bits, red, green, blue from the top, the
/// top byte unused (our framebuffer leaves it undefined).
bool drawableAsIs(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu &&
           f->Amask == 0 && s->pitch % 4 == 0;
}
// A surface that takes its bytes red first (the browser's canvas): swapping
// red and blue in one plain loop, which the compiler widens, costs a small
// part of SDL's general conversion. The unused byte is made opaque, so the
// canvas can take the surface's memory as it is. False for any other surface.
bool swapRedAndBlue(const FrameMemory& t, SDL_Surface* s)
{
    if (s->format->format != SDL_PIXELFORMAT_XBGR8888 || s->w != t.width || s->h != t.height || s->pitch % 4 != 0)
        return false;
    for (int y = 0; y < t.height; ++y) {
        const uint32_t* from = t.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch);
        for (int x = 0; x < t.width; ++x) {
            const uint32_t v = from[x];
            to[x] = 0xFF000000u | (v & 0x0000FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        }
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// The page's two ways to the canvas. WebGL: the frame's bytes (blue, green,
// red, unused) as an RGBA texture, one quad, the shader putting red and blue
// back and the unused byte opaque; nearest texels, since the canvas has the
// frame's size. 2D: bytes already red first, one putImageData.
EM_JS(int, ws_webgl_present_open, (int evenInSoftware), {
    // WebGL drawn by the browser's own software rasteriser (no GPU) costs the
    // whole browser several times the 2D canvas's CPU a frame: refused then,
    // as on the desktop, unless asked for. Asked on a canvas of its own, since
    // the game's canvas keeps the first kind of context it gives.
    var attributes = {alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
                      preserveDrawingBuffer: false};
    if (!evenInSoftware) {
        var probe = document.createElement('canvas').getContext('webgl', attributes);
        if (!probe) return 0;
        var info = probe.getExtension('WEBGL_debug_renderer_info');
        var drawnBy = info ? String(probe.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        var lose = probe.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
        if (/SwiftShader|llvmpipe|softpipe|software/i.test(drawnBy)) return 0;
    }
    var canvas = Module['canvas'];
    var gl = canvas.getContext('webgl', attributes);
    if (!gl) return 0;
    function shader(kind, text) {
        var s = gl.createShader(kind);
        gl.shaderSource(s, text);
        gl.compileShader(s);
        return s;
    }
    var program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
        'attribute vec2 at; varying vec2 uv;' +
        'void main() { uv = vec2(at.x + 1.0, 1.0 - at.y) * 0.5; gl_Position = vec4(at, 0.0, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
        '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
        'uniform sampler2D frame; varying vec2 uv;' +
        'void main() { gl_FragColor = vec4(texture2D(frame, uv).bgr, 1.0); }'));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return 0;
    gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    var at = gl.getAttribLocation(program, 'at');
    gl.enableVertexAttribArray(at);
    gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER].forEach(function(p) { gl.texParameteri(gl.TEXTURE_2D, p, gl.NEAREST); });
    [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T].forEach(function(p) { gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE); });
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
    canvas.wingstormGl = {gl: gl, w: 0, h: 0};
    return 1;
});
EM_JS(int, ws_webgl_present, (const void* pixels, int w, int h), {
    var p = Module['canvas'].wingstormGl;
    if (!p || p.gl.isContextLost()) return 0;
    var gl = p.gl;
    var bytes = HEAPU8.subarray(pixels, pixels + w * h * 4);
    if (p.w !== w || p.h !== h) {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
        gl.viewport(0, 0, w, h);
        p.w = w;
        p.h = h;
    } else {
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    }
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    return 1;
});
EM_JS(void, ws_canvas2d_present, (const void* pixels, int w, int h), {
    var canvas = Module['canvas'];
    var ctx = canvas.wingstormContext || (canvas.wingstormContext = canvas.getContext('2d'));
    if (!ctx) return;
    // One view of the frame's memory, made again only when the frame moves or
    // the memory grows: no objects made in a steady frame.
    var view = canvas.wingstormFrame;
    if (!view || view.buffer !== HEAPU8.buffer || view.at !== pixels || view.image.width !== w || view.image.height !== h) {
        view = canvas.wingstormFrame = {buffer: HEAPU8.buffer, at: pixels,
                                        image: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h)};
    }
    ctx.putImageData(view.image, 0, 0);
});
// WINGSTORM_PRESENT (the page's ?present=): "2d" or "webgl" to measure
// either; unset, WebGL where a GPU draws it, the 2D canvas elsewhere.
const char* askedPresent()
{
    const char* asked = SDL_getenv("WINGSTORM_PRESENT");
    return asked ? asked : "";
}
#endif
} // namespace

WindowSurface::WindowSurface(SDL_Window* window) : window_(window)
{
#ifdef __EMSCRIPTEN__
    const bool only2d = SDL_strcmp(askedPresent(), "2d") == 0;
    const bool webGlEvenInSoftware = SDL_strcmp(askedPresent(), "webgl") == 0;
    pagePresent_ = !only2d && ws_webgl_present_open(webGlEvenInSoftware) ? PagePresent::WebGl : PagePresent::Canvas2d;
#endif
}

FrameMemory WindowSurface::frameToDraw(int maxSide)
{
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s || s->w <= 0 || s->h <= 0 || s->w > maxSide || s->h > maxSide) {
        surface_ = nullptr;
        frame_ = FrameMemory();
        return frame_;
    }
    const bool same = s == surface_ && s->w == frame_.width && s->h == frame_.height &&
                      (convert_ || s->pixels == static_cast<void*>(frame_.pixels));
    if (!same) adopt(s);
    return frame_;
}

void WindowSurface::adopt(SDL_Surface* s)
{
    // A new framebuffer (the first, or the window was resized): SDL has made it, we point at it.
    surface_ = s;
    convert_ = !drawableAsIs(s);
    if (convert_) {
        apart_.assign(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h), 0u);
        frame_.pixels = apart_.data();
        frame_.pitch = s->w;
    } else {
        decltype(apart_)().swap(apart_);
        frame_.pixels = static_cast<uint32_t*>(s->pixels);
        frame_.pitch = s->pitch / 4;
    }
    frame_.width = s->w;
    frame_.height = s->h;
}

void WindowSurface::show(bool)
{
    if (!surface_ || !frame_.pixels) return;
#ifdef __EMSCRIPTEN__
    if (convert_ && presentInPage()) return;
#endif
    if (convert_) convert();
    if (SDL_UpdateWindowSurface(window_) != 0) {
        static bool reported = false;
        if (!reported) log("renderer: cannot show the frame: %s", SDL_GetError());
        reported = true;
    }
}

#ifdef __EMSCRIPTEN__
bool WindowSurface::presentInPage()
{
    // SDL copies a frame into the canvas pixel by pixel in JavaScript. WebGL
    // takes the frame's own bytes as a texture (red and blue swapped as it is
    // drawn); otherwise the frame is swapped here and handed to the 2D canvas
    // in one call.
    if (pagePresent_ == PagePresent::WebGl && frame_.pitch == frame_.width &&
        ws_webgl_present(frame_.pixels, frame_.width, frame_.height))
        return true;
    if (!swapRedAndBlue(frame_, surface_)) return false;
    ws_canvas2d_present(surface_->pixels, surface_->w, surface_->h);
    return true;
}
#endif

void WindowSurface::convert()
{
    if (swapRedAndBlue(frame_, surface_)) return;
    if (SDL_ConvertPixels(frame_.width, frame_.height, kFrameFormat, frame_.pixels, frame_.pitch * 4,
                          surface_->format->format, surface_->pixels, surface_->pitch) != 0)
        log("renderer: cannot convert the frame for the window: %s", SDL_GetError());
}

std::string WindowSurface::description() const
{
#ifdef __EMSCRIPTEN__
    if (pagePresent_ == PagePresent::WebGl) return "into the canvas as a WebGL texture";
    if (pagePresent_ == PagePresent::Canvas2d) return "into the 2D canvas";
#endif
    return framebufferPath() + (convert_ ? " (converted to the window's pixel format)" : "");
}

} // namespace engine
