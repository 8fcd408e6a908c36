// Reads a file's bytes at any offset through one window, so that walking a header costs one
// read of the file for most pictures.
import { HEAD_BYTES } from './limits';

export interface ByteSource {
  readonly size: number;
  slice(start: number, end: number): { arrayBuffer(): Promise<ArrayBuffer> };
}

export class ByteWindow {
  private start = 0;
  private bytes: Uint8Array;

  /** `head` holds the file's first bytes, already read. */
  constructor(
    private readonly source: ByteSource,
    head: Uint8Array,
  ) {
    this.bytes = head;
  }

  /**
   * `length` bytes at `offset`, or null when they do not lie wholly inside the file. A read
   * outside the current window loads a new one of at least HEAD_BYTES there.
   */
  async read(offset: number, length: number): Promise<Uint8Array | null> {
    if (offset < 0 || length < 0 || offset + length > this.source.size) return null;
    if (offset < this.start || offset + length > this.start + this.bytes.length) {
      const end = Math.min(this.source.size, offset + Math.max(length, HEAD_BYTES));
      this.bytes = new Uint8Array(await this.source.slice(offset, end).arrayBuffer());
      this.start = offset;
    }
    if (this.bytes.length - (offset - this.start) < length) return null;
    return this.bytes.subarray(offset - this.start, offset - this.start + length);
  }
}
