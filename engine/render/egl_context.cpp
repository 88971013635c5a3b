// An offscreen GL 3.3 core context with no window system: EGL on Mesa's surfaceless platform
// (software llvmpipe when there is no GPU). Rendering goes to framebuffer objects.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace engine {

namespace {
// Creates and destroys one process-wide OpenGL context that is current without any surface. The
// two handles are the shared state: a failed creation puts both back to their empty values, so a
// later call starts afresh, and destruction does the same.
EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
}  // namespace

bool CreateEglSurfacelessContext(std::string& error) {
    // A repeated call succeeds at once, without making the context current on the calling thread.
    if (context != EGL_NO_CONTEXT) return true;
    // This is an extension entry point, so it is looked up at run time; if the lookup gives null,
    // display stays empty and the next check reports it.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = "EGL: no surfaceless display (Mesa's EGL is needed: libegl-mesa0)";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = "EGL: initialising the surfaceless display failed";
        display = EGL_NO_DISPLAY;
        return false;
    }
    // Must come before eglCreateContext, which creates a context for the bound API; EGL's default
    // is OpenGL ES.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL: no desktop OpenGL API";
        eglTerminate(display);
        display = EGL_NO_DISPLAY;
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    // Without a matching config the context is requested with none, which works only where EGL
    // supports configless contexts.
    context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                               contextAttribs);
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "EGL: cannot make a GL 3.3 core context current without a surface";
        // Creation may have succeeded with only the make-current step failing, so the context is
        // destroyed before its display is terminated.
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        context = EGL_NO_CONTEXT;
        eglTerminate(display);
        display = EGL_NO_DISPLAY;
        return false;
    }
    return true;
}

void DestroyEglContext() {
    if (context == EGL_NO_CONTEXT) return;
    // Unbound first, because EGL defers destroying a context while it is current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    context = EGL_NO_CONTEXT;
    display = EGL_NO_DISPLAY;
}

}  // namespace engine
