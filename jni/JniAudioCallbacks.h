// The C API's "host" audio back end for a JVM host: static methods of com.zorvikstudio.engine.EngineAudio.
#pragma once
#include "fizzlet/fizzlet.h"

// The class's static methods, with their exact JNI signatures (a missing one does nothing); paths are
// the sound files resolved in the content folder:
//   com/zorvikstudio/engine/EngineAudio
//     preloadEffect(Ljava/lang/String;)V, unloadEffect(Ljava/lang/String;)V,
//     playEffect(Ljava/lang/String;Z)I (an id for stopEffect; 0: nothing plays), stopEffect(I)V,
//     pauseAllEffects()V, resumeAllEffects()V, stopAllEffects()V,
//     preloadBackgroundMusic(Ljava/lang/String;)V, playBackgroundMusic(Ljava/lang/String;Z)V,
//     stopBackgroundMusic()V, pauseBackgroundMusic()V, resumeBackgroundMusic()V,
//     setBackgroundMusicVolume(F)V, setEffectsVolume(F)V
const fizzlet_audio_callbacks* jniAudioCallbacks();
