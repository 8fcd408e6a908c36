import { describe, expect, it } from 'vitest';
import { readGrantedSize } from '../ipc/commands';
import { createSizeRequester } from './sizeRequester';

interface Sent {
  width: number;
  height: number;
  resolve(reply: unknown): void;
  reject(error: Error): void;
}

function fixture(start = { content: 300, innerWidth: 414 }) {
  const sent: Sent[] = [];
  const caps: number[] = [];
  const state = { ...start, frames: 0 };
  const requester = createSizeRequester({
    // The replies are read as the command reads them.
    request: (width, height) =>
      new Promise<unknown>((resolve, reject) => sent.push({ width, height, resolve, reject })).then(readGrantedSize),
    contentHeight: () => state.content,
    innerWidth: () => state.innerWidth,
    nextFrame: async () => {
      state.frames++;
    },
    onCap: (height) => caps.push(height),
  });
  return { requester, sent, caps, state };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('size requests', () => {
  it('asks for the content height, at most 800, and not twice for the same', async () => {
    const { requester, sent, caps, state } = fixture({ content: 1000, innerWidth: 414 });
    requester.measured();
    expect(sent.map((s) => [s.width, s.height])).toEqual([[414, 800]]);
    sent[0]!.resolve({ width: 414, height: 600 });
    await settle();
    expect(caps).toEqual([600]);

    state.content = 1100; // still 800 after the cap
    requester.measured();
    requester.measured();
    expect(sent).toHaveLength(1);
    state.content = 420;
    requester.measured();
    expect(sent.map((s) => s.height)).toEqual([800, 420]);
  });

  it('takes the cap from the newest request only, whatever order the replies come in', async () => {
    const { requester, sent, caps, state } = fixture();
    requester.measured();
    state.content = 500;
    requester.measured();
    sent[1]!.resolve({ width: 414, height: 500 });
    sent[0]!.resolve({ width: 414, height: 300 });
    await settle();
    expect(caps).toEqual([500]);
  });

  it('sends an equal height again after the newest request failed', async () => {
    const { requester, sent, caps, state } = fixture({ content: 900, innerWidth: 414 });
    requester.measured();
    sent[0]!.reject(new Error('window not found'));
    await settle();
    expect(caps).toEqual([]);
    state.content = 1000; // min(1000, 800) is the height that failed
    requester.measured();
    expect(sent.map((s) => s.height)).toEqual([800, 800]);
  });

  it('does not repeat an equal height that was granted', async () => {
    const { requester, sent, state } = fixture({ content: 900, innerWidth: 414 });
    requester.measured();
    sent[0]!.resolve({ width: 414, height: 800 });
    await settle();
    state.content = 1000;
    requester.measured();
    expect(sent).toHaveLength(1);
  });

  it('a failure of an older request changes nothing', async () => {
    const { requester, sent, caps, state } = fixture();
    requester.measured();
    state.content = 400;
    requester.measured();
    sent[0]!.reject(new Error('x'));
    sent[1]!.resolve({ width: 414, height: 400 });
    await settle();
    expect(caps).toEqual([400]);
    requester.measured(); // same content: nothing new
    expect(sent).toHaveLength(2);
  });

  it('ignores a reply without numbers', async () => {
    const { requester, sent, caps } = fixture();
    requester.measured();
    sent[0]!.resolve({ width: '414', height: null });
    await settle();
    expect(caps).toEqual([]);
  });

  it('sends nothing while the frame is not laid out', () => {
    const { requester, sent } = fixture({ content: 0, innerWidth: 414 });
    requester.measured();
    expect(sent).toEqual([]);
  });
});

describe('setWidth', () => {
  it('sends the new width with the last requested height and waits for the window to follow', async () => {
    const { requester, sent, state } = fixture();
    requester.measured();
    const done = requester.setWidth(562);
    expect(requester.width).toBe(562);
    expect(sent.map((s) => [s.width, s.height])).toEqual([
      [414, 300],
      [562, 300],
    ]);
    expect(requester.setWidth(562)).toBe(done); // the change under way
    let finished = false;
    void done.then(() => (finished = true));
    sent[1]!.resolve({ width: 562, height: 300 });
    await done;
    expect(finished).toBe(true);
    expect(state.frames).toBe(3); // innerWidth never became 562: at most three frames
  });

  it('completes at once when the window already has the width', async () => {
    const { requester, sent, state } = fixture();
    const done = requester.setWidth(720);
    expect(sent.map((s) => [s.width, s.height])).toEqual([[720, 300]]);
    state.innerWidth = 720;
    sent[0]!.resolve({ width: 720, height: 300 });
    await done;
    expect(state.frames).toBe(0);
    // Later measurements use the new width.
    state.content = 350;
    requester.measured();
    expect(sent[1]).toMatchObject({ width: 720, height: 350 });
  });

  it('goes back to the previous width when the request fails', async () => {
    const { requester, sent } = fixture();
    const done = requester.setWidth(562);
    sent[0]!.reject(new Error('x'));
    await done;
    expect(requester.width).toBe(414);
  });

  it('keeps a newer width when an older change fails', async () => {
    const { requester, sent } = fixture();
    const first = requester.setWidth(562);
    void requester.setWidth(720);
    sent[0]!.reject(new Error('x'));
    await first;
    expect(requester.width).toBe(720);
  });

  it('sends nothing without a height', async () => {
    const { requester, sent } = fixture({ content: 0, innerWidth: 414 });
    await requester.setWidth(562);
    expect(sent).toEqual([]);
    expect(requester.width).toBe(562);
  });
});
