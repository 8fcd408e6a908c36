// The frame's sound side: rolls, the popover's visibility, gestures, the dice scene's notices,
// performance mode and teardown, heard through a recording audio context.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import App from './App.vue';
import { createFakeBridge, setBridge, type FakeBridge, type FakeHandler } from './ipc/fake';
import { firstRunLoadState } from './ipc/firstRunReply';
import { setSoundPlayer } from './sound/sharedPlayer';
import { RecordingContext, type RecordingOptions } from './sound/recordingAudio';
import { SoundPlayer } from './sound/soundPlayer';
import { useDiceStore } from './stores/dice';
import { useSessionStore } from './stores/session';

const faces = vi.hoisted(() => [] as number[]);
vi.mock('./roll/dieSource', async (importOriginal) => {
  const real = await importOriginal<typeof import('./roll/dieSource')>();
  const source = real.createDieSource(() => {
    const face = faces.shift();
    if (face === undefined) throw new Error('no scripted face left');
    return face - 1;
  });
  return { ...real, defaultDieSource: () => source };
});

// No WebGL here: the dice package fails to make its drawing context, so results show at once.
vi.mock('@3d-dice/dice-box-threejs', () => ({
  default: class {
    constructor() {
      throw new Error('Error creating WebGL context.');
    }
  },
}));

interface Started {
  wrapper: VueWrapper;
  bridge: FakeBridge;
  context: RecordingContext;
  /** What played since the last look: clip sources and tones. */
  heard: () => string[];
}

let mounted: VueWrapper | null = null;

async function start(
  options: {
    sounds?: Record<string, unknown>;
    handlers?: Record<string, FakeHandler>;
    audio?: RecordingOptions;
    shown?: boolean;
  } = {},
): Promise<Started> {
  const context = new RecordingContext(options.audio);
  setSoundPlayer(
    new SoundPlayer({
      createContext: () => context,
      loadClips: () =>
        Promise.resolve({ HIT_CLIPS: [btoa('h1'), btoa('h2')], SURFACE_CLIPS: [btoa('s1'), btoa('s2')] }),
      random: () => 0,
    }),
  );
  const bridge = createFakeBridge({
    load_state: () => firstRunLoadState(options.sounds ? { sounds: options.sounds } : {}),
    shortcut_status: () => ({ kind: 'registered', accelerator: 'Alt+Shift+D' }),
    take_pending_roll: () => null,
    perf_mode: () => false,
    set_popover_size: ({ args }) => args,
    ...options.handlers,
  });
  setBridge(bridge);
  const pinia = createPinia();
  setActivePinia(pinia);
  const wrapper = mount(App, { global: { plugins: [pinia] }, attachTo: document.body });
  mounted = wrapper;
  await flushPromises();
  if (options.shown !== false) {
    // The popover shows, as it does when the page is first used, and is drawn.
    bridge.emit('popover-visibility', true);
    await drawn();
  }
  let seen = 0;
  const heard = () => {
    const all = context.nodes.filter((node) => node.kind === 'source' || node.kind === 'oscillator');
    const fresh = all.slice(seen).map((node) => node.kind);
    seen = all.length;
    return fresh;
  };
  return { wrapper, bridge, context, heard };
}

/** Two animation frames and what they started. */
async function drawn(): Promise<void> {
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  await flushPromises();
}

async function rollD20(wrapper: VueWrapper, face: number): Promise<void> {
  faces.push(face);
  await wrapper.get('[aria-label="Roll d20"]').trigger('click');
  await flushPromises();
}

beforeEach(() => {
  faces.length = 0;
  localStorage.clear();
});

afterEach(() => {
  mounted?.unmount();
  mounted = null;
  setBridge(null);
  setSoundPlayer(null);
});

describe('the roll sounds of the frame', () => {
  it('plays a roll sound and the chime for a natural 20 shown without animation', async () => {
    const { wrapper, heard } = await start();
    await rollD20(wrapper, 20);
    // One surface clip and one hit clip, then three tones.
    expect(heard()).toEqual(['source', 'source', 'oscillator', 'oscillator', 'oscillator']);
    await rollD20(wrapper, 7);
    expect(heard()).toEqual(['source', 'source']);
  });

  it('is silent while hidden, and resumes and preloads once when shown', async () => {
    const { wrapper, bridge, context, heard } = await start();
    bridge.emit('popover-visibility', false);
    await rollD20(wrapper, 20);
    expect([heard(), context.requests, context.state]).toEqual([[], ['suspend'], 'suspended']);
    bridge.emit('popover-visibility', true);
    await flushPromises();
    bridge.emit('popover-visibility', false);
    await flushPromises();
    bridge.emit('popover-visibility', true);
    await flushPromises();
    expect(context.requests).toEqual(['suspend', 'resume', 'suspend', 'resume']);
    expect(context.decoded.map((bytes) => String.fromCharCode(...bytes))).toEqual(['h1', 'h2', 's1', 's2']);
  });

  it('preloads at the first showing only once the popover has been drawn', async () => {
    const { bridge, context } = await start({ shown: false });
    bridge.emit('popover-visibility', true);
    await flushPromises();
    expect(context.decoded).toEqual([]);
    await drawn();
    expect(context.decoded.map((bytes) => String.fromCharCode(...bytes))).toEqual(['h1', 'h2', 's1', 's2']);
  });

  it('unlocks blocked audio on a pointer or key press while the dice sounds are on', async () => {
    const { context } = await start({ audio: { state: 'suspended', resume: 'reject' } });
    expect(context.requests).toEqual(['resume']);
    document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    await flushPromises();
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', bubbles: true }));
    await flushPromises();
    expect(context.requests).toEqual(['resume', 'resume', 'resume']);
  });

  it('leaves audio alone on a press while the dice sounds are off', async () => {
    const { wrapper, context, heard } = await start({
      sounds: { dice: false, naturalTwenty: true, naturalOne: true },
      audio: { state: 'suspended', resume: 'reject' },
    });
    await rollD20(wrapper, 20);
    document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    await flushPromises();
    expect([heard(), context.requests]).toEqual([[], []]);
  });

  it('hears the dice scene: hits at the throw, the landing at rest, the chime once shown', async () => {
    const { wrapper, heard } = await start();
    const dice = useDiceStore();
    dice.status = 'ready';
    await rollD20(wrapper, 20);
    const roll = useSessionStore().rollCount;
    expect([dice.resultHidden, heard()]).toEqual([true, []]);
    const scene = wrapper.vm as unknown as Record<'onThrow' | 'onRest', (roll: number, pieces: number) => void>;
    scene.onThrow(roll, 1);
    expect(heard()).toEqual(['source']);
    scene.onRest(roll, 1);
    expect(heard()).toEqual(['source']);
    dice.settled(roll);
    await flushPromises();
    expect(heard()).toEqual(['oscillator', 'oscillator', 'oscillator']);
  });

  it('stays silent in performance mode', async () => {
    const { wrapper, bridge, context, heard } = await start({
      handlers: { perf_mode: () => true },
      audio: { state: 'suspended' },
    });
    await rollD20(wrapper, 1);
    bridge.emit('popover-visibility', false);
    bridge.emit('popover-visibility', true);
    await flushPromises();
    expect(heard()).toEqual([]);
    // Hiding still suspends the context that preloading started; showing does not resume it.
    expect(context.requests).toEqual(['resume', 'suspend']);
  });

  it('closes the audio when the frame goes away', async () => {
    const { wrapper, context } = await start();
    await rollD20(wrapper, 3);
    wrapper.unmount();
    mounted = null;
    expect(context.requests).toEqual(['close']);
  });
});
