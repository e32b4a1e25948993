// The program's sound on the browser's audio thread: plays the blocks the
// page mixes and asks for the next while a few are still queued, so a busy
// frame on the page does not cut the sound.
'use strict';
const QUEUED_BLOCKS = 4;
const SILENT = 1e-4;

class CakeBakeOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];   // blocks: one Float32Array per channel
    this.at = 0;       // frames of queue[0] already played
    this.asked = 0;    // blocks asked for and not yet here
    this.blocks = 0;   // blocks received so far
    this.loud = 0;     // render quanta that carried sound
    this.port.onmessage = (e) => {
      this.asked--;
      this.blocks++;
      this.queue.push(e.data);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const n = out[0].length;
    let done = 0;
    let heard = false;
    while (done < n && this.queue.length) {
      const block = this.queue[0];
      const take = Math.min(n - done, block[0].length - this.at);
      for (let c = 0; c < out.length; ++c) {
        const from = block[Math.min(c, block.length - 1)].subarray(this.at, this.at + take);
        out[c].set(from, done);
        if (!heard) for (let i = 0; i < from.length; ++i) if (Math.abs(from[i]) > SILENT) { heard = true; break; }
      }
      done += take;
      this.at += take;
      if (this.at >= block[0].length) { this.queue.shift(); this.at = 0; }
    }
    if (heard) this.loud++;
    // The page counts what was heard; each ask carries the count.
    while (this.queue.length + this.asked < QUEUED_BLOCKS) {
      this.asked++;
      this.port.postMessage({ blocks: this.blocks, loud: this.loud });
    }
    return true;
  }
}

registerProcessor('cakebake-output', CakeBakeOutput);
