// Reads the dice animation package's own scene in the real page: its dice box is found on the
// page's heap over the debugging protocol (the interface keeps no handle for tests).

/** Calls `body` (the text of a function of the box) on the page's dice box and returns its value. */
export async function onDiceBox(page, body) {
  const { Runtime } = page.client;
  const functions = await Runtime.evaluate({ expression: 'Function.prototype' });
  const all = await Runtime.queryObjects({ prototypeObjectId: functions.result.objectId });
  try {
    // The package's box class is the one with a preset throw and face swapping of its own.
    const found = await Runtime.callFunctionOn({
      objectId: all.objects.objectId,
      functionDeclaration: `function () {
        const box = this.find((f) => f.prototype && typeof f.prototype.rollDice === 'function' &&
          typeof f.prototype.swapDiceFace === 'function');
        return box && box.prototype;
      }`,
    });
    if (!found.result.objectId) return null;
    const boxes = await Runtime.queryObjects({ prototypeObjectId: found.result.objectId });
    const { result, exceptionDetails } = await Runtime.callFunctionOn({
      objectId: boxes.objects.objectId,
      functionDeclaration: `function () { const box = this[0]; return box ? (${body})(box) : null; }`,
      returnByValue: true,
    });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    return result.value;
  } finally {
    await Runtime.releaseObjectGroup({ objectGroup: 'dice-scene' }).catch(() => undefined);
  }
}

/** The faces the box's dice show now, their types, and whether each is at rest. */
export function diceOnTable(page) {
  return onDiceBox(page, `(box) => box.diceList.map((die) => {
    const body = die.body;
    const v = body.velocity, w = body.angularVelocity;
    return {
      type: die.notation.type,
      face: die.getFaceValue().value,
      still: body.sleepState === 2 || v.x * v.x + v.y * v.y + v.z * v.z + w.x * w.x + w.y * w.y + w.z * w.z < 400,
    };
  })`);
}
