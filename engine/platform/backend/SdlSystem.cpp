#include <SDL2/SDL_error.h>
#include <SDL2/SDL_locale.h>
#include <SDL2/SDL_misc.h>
#include <SDL2/SDL_stdinc.h>

#include "engine/core/Debug.h"
#include "engine/platform/backend/System.h"

namespace engine::platform_backend {

bool OpenURL(const std::string& url) {
  // SDL runs xdg-open with the address as its own argv entry; the caller has validated it.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Debug::LogError(std::string("Cannot open the browser: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string PreferredLocale() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string out;
  if (locales[0].language) {
    out = locales[0].language;
    if (locales[0].country) out += std::string("_") + locales[0].country;
  }
  SDL_free(locales);
  return out;
}

}  // namespace engine::platform_backend
