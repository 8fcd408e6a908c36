import { describe, expect, it } from 'vitest';
import { mount } from '@vue/test-utils';
import DieArt from './DieArt.vue';
import { DIE_LAYERS } from './dieArtShapes';

describe('DieArt', () => {
  it('is a hidden, unfocusable image of the asked size with its digits', () => {
    const svg = mount(DieArt, { props: { faces: 20, size: 26 } }).get('svg');
    expect(svg.attributes()).toMatchObject({
      'aria-hidden': 'true',
      focusable: 'false',
      width: '26',
      height: '26',
      viewBox: '0 0 32 32',
      'stroke-linejoin': 'round',
      'stroke-linecap': 'round',
    });
    expect(svg.get('path').attributes('d')).toBe(DIE_LAYERS[20][0]!.shape.outline);
    expect(svg.get('text').text()).toBe('20');
  });

  it('draws the d100 wider, as two tens dice', () => {
    const svg = mount(DieArt, { props: { faces: 100, size: 32 } }).get('svg');
    expect(svg.attributes('width')).toBe('38');
    expect(svg.attributes('viewBox')).toBe('-3 0 38 32');
    expect(svg.findAll('text').map((t) => t.text())).toEqual(['00', '0']);
  });

  it('gives the d6 seven pips and no digits', () => {
    const svg = mount(DieArt, { props: { faces: 6 } }).get('svg');
    expect(svg.findAll('ellipse')).toHaveLength(7);
    expect(svg.find('text').exists()).toBe(false);
  });

  it('keeps gradient ids apart between two icons and refers to its own', () => {
    const ids = [4, 8].map((faces) => {
      const svg = mount(DieArt, { props: { faces: faces as 4 | 8 } }).get('svg');
      const gradient = svg.get('linearGradient').attributes('id')!;
      expect(svg.get('path').attributes('fill')).toBe(`url(#${gradient})`);
      return gradient;
    });
    expect(ids[0]).not.toBe(ids[1]);
  });
});
