/*
 * Binds the names that scripts call to member functions of GameLua. A row pairs a name with an
 * instance of one of two helpers, typed or raw, which has the member function built in and
 * registers it in its own way. registerScriptFunctions runs the rows on one game object, and
 * scriptFunctionNames lists their names; both read the same table, so a new row reaches both at
 * once. The table itself holds nothing that belongs to a particular game object, and the object is
 * handed to a row's helper only when it runs.
 */
#include <script/GameLua.h>

// The game table's script functions in one list, in the order the game object registers them.
// Each function's code lives with its concern (objects, joints, drawing, levels, ...); this list
// only names it. New functions go at the end, grouped by concern under a comment, so that the
// established order stays as it is.

namespace
{

/** A member function of typed parameters (float, bool, lang::String), read by the dispatcher. */
template <auto Method>
void typed(GameLua& game, const char* name)
{
	// The member function is a template argument, so every instance is a plain function taking a
	// game and a name, whatever parameters the member has. That is what lets methods with
	// different signatures share one array. registerMethod still sees the member's full type: for
	// addVertex the type itself says two floats. The parameter list of a typed method is therefore
	// its contract with the scripts, and changing it changes what they must pass.
	game.registerMethod(name, &game, Method);
}

/** A member function that reads the script stack itself. */
template <int (GameLua::*Method)(lua::LuaState*)>
void raw(GameLua& game, const char* name)
{
	// The pointer type is spelled out here, so a method of another shape does not compile as raw.
	// Such a method takes what it needs from the Lua stack and returns the number of results it
	// has pushed: getWorldPoint pushes two numbers and returns 2, getRayCastedObjects reads a
	// table and returns 1.
	game.registerLuaMethod(name, &game, Method);
}

} // namespace

// The result points to static storage, so it stays valid after the call and the caller must not
// free it. count is output only: it is set on every call, and its earlier value is not read.
const GameLua::ScriptFunction* GameLua::scriptFunctions(int& count)
{
	// The script name and the method name may differ. "createBox" is bound to createBoxLua,
	// because GameLua::createBox is another method, one that takes a record and returns a body;
	// "drawGameNative" is bound to drawGame. Renaming a method only means changing its row, but
	// changing the string takes the function away from the scripts that call it. One method may
	// also serve several names, as ignoreAdRequest does.
	static const ScriptFunction s_functions[] = {
		{"requestExit", typed<&GameLua::requestExit>},
		{"print", typed<&GameLua::print>},
		{"setBGColor", typed<&GameLua::setBGColor>},
		{"captureMouse", typed<&GameLua::captureMouse>},
		{"isMouseCaptured", typed<&GameLua::isMouseCaptured>},
		{"setFullScreenMode", typed<&GameLua::setFullScreenMode>},
		{"setResolution", typed<&GameLua::setResolution>},
		{"isInFullScreenMode", typed<&GameLua::isInFullScreenMode>},
		{"setIsMultitouchMouseWheelSimulationEnabled", typed<&GameLua::setIsMultitouchMouseWheelSimulationEnabled>},
		{"doesMouseClickSetsTouchCount", typed<&GameLua::doesMouseClickSetsTouchCount>},
		{"enableSmoothZooming", typed<&GameLua::enableSmoothZooming>},
		{"requestLatestVersionNumber", typed<&GameLua::requestLatestVersionNumber>},
		{"checkForUpdates", typed<&GameLua::checkForUpdates>},
		{"callVersionUpdater", typed<&GameLua::callVersionUpdater>},
		{"createBox", typed<&GameLua::createBoxLua>},
		{"createCircle", typed<&GameLua::createCircleLua>},
		{"createPolygon", typed<&GameLua::createPolygonLua>},
		{"createJoint", raw<&GameLua::createJointLua>},
		{"createJoints", raw<&GameLua::createJoints>},
		{"createThemeSprite", typed<&GameLua::createThemeSprite>},
		{"removeThemeSprite", typed<&GameLua::removeThemeSprite>},
		{"modifyThemeSprite", typed<&GameLua::modifyThemeSprite>},
		{"rotateThemeSprites", typed<&GameLua::rotateThemeSprites>},
		{"setThemeSprite", typed<&GameLua::setThemeSprite>},
		{"destroyJoint", typed<&GameLua::destroyJointLua>},
		{"setJointParameters", raw<&GameLua::setJointParameters>},
		{"clearVertices", typed<&GameLua::clearVertices>},
		{"addVertex", typed<&GameLua::addVertex>},
		{"applyImpulse", typed<&GameLua::applyImpulse>},
		{"applyForce", typed<&GameLua::applyForce>},
		{"setPosition", typed<&GameLua::setPosition>},
		{"setRotation", typed<&GameLua::setRotation>},
		{"setVelocity", typed<&GameLua::setVelocity>},
		{"setAngularVelocity", typed<&GameLua::setAngularVelocity>},
		{"getAngularVelocity", typed<&GameLua::getAngularVelocity>},
		{"getVelocity", typed<&GameLua::getVelocity>},
		{"setPhysicsSimulationScale", typed<&GameLua::setPhysicsSimulationScale>},
		{"setPhysicsEnabled", typed<&GameLua::setPhysicsEnabled>},
		{"isPhysicsEnabled", typed<&GameLua::isPhysicsEnabled>},
		{"setTopLeft", typed<&GameLua::setTopLeft>},
		{"setMaxWorldScale", typed<&GameLua::setMaxWorldScale>},
		{"removeObject", typed<&GameLua::removeObject>},
		{"setEditing", typed<&GameLua::setEditing>},
		{"setWorldScale", typed<&GameLua::setWorldScale>},
		{"drawRect", typed<&GameLua::drawRect>},
		{"drawTexturedRect", typed<&GameLua::drawTexturedRect>},
		{"removeJointsFromObject", typed<&GameLua::removeJointsFromObject>},
		{"setRenderState", raw<&GameLua::setRenderState>},
		{"loadLevel", typed<&GameLua::loadLevel>},
		{"saveLevel", typed<&GameLua::saveLevel>},
		{"saveLuaFile", typed<&GameLua::saveLuaFile>},
		{"createDirectory", typed<&GameLua::createDirectory>},
		{"checkDirectory", typed<&GameLua::checkDirectory>},
		{"drawGameNative", typed<&GameLua::drawGame>},
		{"drawBackgroundNative", typed<&GameLua::drawBackground>},
		{"drawLayer", typed<&GameLua::drawLayer>},
		{"drawLevelParticlesNative", typed<&GameLua::drawLevelParticles>},
		{"drawMenuParticlesNative", typed<&GameLua::drawMenuParticles>},
		{"updateMenuParticlesNative", typed<&GameLua::updateMenuParticles>},
		{"setMenuParticlesScale", typed<&GameLua::setMenuParticlesScale>},
		{"clearParticlesNative", typed<&GameLua::clearParticles>},
		{"enableInGameParticlesNative", typed<&GameLua::enableInGameParticles>},
		{"setSprite", typed<&GameLua::setSprite>},
		{"setMaterial", typed<&GameLua::setMaterial>},
		{"setTexture", typed<&GameLua::setTexture>},
		{"setTheme", typed<&GameLua::setTheme>},
		{"setSleeping", typed<&GameLua::setSleeping>},
		{"drawLine2D", typed<&GameLua::drawLine2D>},
		{"drawCompoSprite", typed<&GameLua::drawCompoSpriteLua>},
		{"throwException", typed<&GameLua::throwException>},
		{"drawForegroundNative", typed<&GameLua::drawForegroundNative>},
		{"setObjectParameter", typed<&GameLua::setObjectParameter>},
		{"setCollisionEnabled", typed<&GameLua::setCollisionEnabled>},
		{"clipText", typed<&GameLua::clipText>},
		{"startNewTrajectory", typed<&GameLua::startNewTrajectory>},
		{"addToTrajectory", typed<&GameLua::addToTrajectory>},
		{"addPuffToTrajectory", typed<&GameLua::addPuffToTrajectory>},
		{"setLevelLimits", typed<&GameLua::setLevelLimits>},
		{"setParticleSystemLimits", typed<&GameLua::setParticleSystemLimits>},
		{"goToTaskSwitcherLua", typed<&GameLua::goToTaskSwitcherLua>},
		{"setGameOn", typed<&GameLua::setGameOn>},
		{"checkForLuaFile", typed<&GameLua::checkForLuaFile>},
		{"initGameCenter", typed<&GameLua::initGameCenter>},
		{"getLeaderboardScoresForPlayers", typed<&GameLua::getLeaderboardScoresForPlayers>},
		{"getLeaderboardScoresForRange", typed<&GameLua::getLeaderboardScoresForRange>},
		{"showLeaderboards", typed<&GameLua::showLeaderboards>},
		{"showAchievements", typed<&GameLua::showAchievements>},
		{"postHighscore", typed<&GameLua::postHighscore>},
		{"unlockAchievement", typed<&GameLua::unlockAchievement>},
		{"showAdvertisement", typed<&GameLua::ignoreAdRequest>},
		{"hideAdvertisement", typed<&GameLua::ignoreAdRequest>},
		{"showVideoAdvertisement", typed<&GameLua::ignoreAdRequest>},
		{"requestVideoAd", typed<&GameLua::ignoreAdRequest>},
		{"requestAndShowVideo", typed<&GameLua::ignoreAdRequest>},
		{"requestAd", typed<&GameLua::ignoreAdRequest>},
		{"logFlurryEvent", typed<&GameLua::logFlurryEvent>},
		{"logFlurryEventWithParam", typed<&GameLua::logFlurryEventWithParam>},
		{"logFlurryEventWithParams", typed<&GameLua::logFlurryEventWithParams>},
		{"enableiAds", typed<&GameLua::enableiAds>},
		{"disableiAds", typed<&GameLua::disableiAds>},
		{"requestInterstitial", typed<&GameLua::ignoreAdRequest>},
		{"showInterstitial", typed<&GameLua::ignoreAdRequest>},
		{"createMektaNews", typed<&GameLua::createMektaNews>},
		{"destroyMektaNews", typed<&GameLua::destroyMektaNews>},
		{"loadMektaNewsContent", typed<&GameLua::loadMektaNewsContent>},
		{"reloadMektaNewsContent", typed<&GameLua::reloadMektaNewsContent>},
		{"showMektaNews", typed<&GameLua::showMektaNews>},
		{"hideMektaNews", typed<&GameLua::hideMektaNews>},
		{"playVideo", typed<&GameLua::playVideo>},
		{"getAngle", typed<&GameLua::getAngle>},
		{"getIntersectingObjects", raw<&GameLua::getIntersectingObjects>},
		{"getRayCastedObjects", raw<&GameLua::getRayCastedObjects>},
		{"checkJointLimits", typed<&GameLua::checkJointLimits>},
		{"getWorldPoint", raw<&GameLua::getWorldPoint>},
		{"getLocalPoint", raw<&GameLua::getLocalPoint>},
		{"printGlobals", typed<&GameLua::printGlobals>},
		{"setGameParameters", raw<&GameLua::setGameParameters>},
		{"loadLuaFileToObject", raw<&GameLua::loadLuaFileToObject>},
	};
	// The size of the whole array divided by that of one row gives the number of rows, so a new
	// row needs no count kept by hand. The division has to stand in this function, where
	// s_functions is still an array: on the returned pointer, sizeof would measure the pointer
	// instead.
	count = int(sizeof(s_functions) / sizeof(s_functions[0]));
	return s_functions;
}

void GameLua::registerScriptFunctions()
{
	int count = 0;
	// registerIn is the row's typed or raw instance. The instance knows its method but not the
	// script name, so the name is passed along with the game. This is how the single instance for
	// ignoreAdRequest can register "requestAd" and "showInterstitial" alike. Rows run from first
	// to last, which makes the table's order the order of registration.
	const ScriptFunction* functions = scriptFunctions(count);
	for (int i = 0; i < count; ++i)
		functions[i].registerIn(*this, functions[i].name);
}

// Only reads the names and registers nothing, so it does not matter whether
// registerScriptFunctions has run. The array is a new one in table order, and names that share a
// method are listed separately.
lang::Array<lang::String> GameLua::scriptFunctionNames()
{
	int count = 0;
	const ScriptFunction* functions = scriptFunctions(count);
	lang::Array<lang::String> names;
	for (int i = 0; i < count; ++i)
		names.add(functions[i].name);
	return names;
}
