// The animation package ships no types; what the interface relies on is typed in dicePackage.ts.
declare module '@3d-dice/dice-box-threejs' {
  const DiceBox: unknown;
  export default DiceBox;
}
