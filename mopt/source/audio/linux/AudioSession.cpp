#include <audio/AudioSession.h>

namespace audio
{

// The desktop has no session service: the session is the state the outputs leave here.
namespace
{
bool s_initialized = false;
AudioSession::Category s_category = AudioSession::CATEGORY_NONE;
bool s_active = false;
} // namespace

void AudioSession::initialize() { s_initialized = true; }

void AudioSession::setCategory(Category category) { s_category = category; }

void AudioSession::setActive(bool active) { s_active = active; }

bool AudioSession::isInitialized() { return s_initialized; }

AudioSession::Category AudioSession::category() { return s_category; }

bool AudioSession::isActive() { return s_active; }

} // audio
