// The interface's one sound player, made at first use; the clips are a chunk of their own,
// fetched only when the sounds are first preloaded.
import { SoundPlayer } from './soundPlayer';

let shared: SoundPlayer | null = null;

export function soundPlayer(): SoundPlayer {
  shared ??= new SoundPlayer({
    createContext: () => new AudioContext(),
    loadClips: () => import('./soundClips'),
    random: Math.random,
  });
  return shared;
}

/** Replaces the player (null: a new one at next use). */
export function setSoundPlayer(player: SoundPlayer | null): void {
  shared = player;
}
