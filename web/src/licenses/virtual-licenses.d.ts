// Written at build time by tools/licenses/vite_plugin.mjs.
declare module 'virtual:licenses' {
  const list: unknown;
  export default list;
}
